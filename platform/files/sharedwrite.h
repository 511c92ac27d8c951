// Opening a file of a shared folder. Several accounts and copies write the
// same folder, and any of them may have left something other than a plain
// file under a name another one reads or writes: a link to a file elsewhere,
// a named pipe, a folder, or the folder itself swapped for a link while a
// save runs. Every file the programs read, write or append to there is opened
// here, from a held descriptor of the folder it must stay in, so none of
// those is ever followed, waited on or written, whatever is swapped meanwhile.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class SharedOpen {
    Read,       // for reading; must exist
    Append,     // for appending; made when missing
    ReadWrite,  // for reading and writing (a lock file); made when missing
    Truncate,   // for writing anew; made when missing, else cut
    New,        // a file that must not exist yet (a temporary file), named as given
};

// The folder that holds one file, held open: found from a held descriptor of
// folder (an empty folder means the file's own folder, opened as named), each
// part of the way below it taken as it stands, never through a link, never
// out of it. Whatever is renamed or swapped afterwards, the file is opened,
// made, renamed and removed in this very folder.
class SharedPlace {
public:
    // path is taken as given (no other letter case is looked for). A folder
    // part that is a link, is missing or leads out of folder throws IoError
    // (AccessDenied for a link or a name leading out, its classic code
    // otherwise) naming path.
    SharedPlace(const std::string& path, std::string_view folder);
    ~SharedPlace();
    SharedPlace(const SharedPlace&) = delete;
    SharedPlace& operator=(const SharedPlace&) = delete;

    // The held folder, and the file's own name in it.
    int folder() const { return dir_; }
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // Opens the file as OpenSharedFile does, or another of this folder (a
    // temporary file); the descriptor is the caller's.
    int Open(SharedOpen how, std::string_view other = {}) const;
    // The mode bits of the held folder.
    unsigned FolderMode() const;

private:
    int dir_ = -1;
    std::string name_;
    std::string path_;
};

// Opens path (found whatever the case of its letters, except a New one, whose
// name is taken as given) and returns its descriptor, in blocking mode, closed
// on exec. The file must lie in folder, reached from it through real folders
// only (an empty folder means the file's own folder). Its last part is never
// followed when it is a link, and the open never waits. A link, a named pipe,
// a device, a folder or a name that leads out of folder throws IoError
// (AccessDenied) whose text names the file and says nothing was read or
// written; any other failure throws IoError with its classic code.
//
// A file made here gets the write permissions of its folder, for the group and
// for others, as an explicit mode whatever the umask, so every account that
// may write the folder may write the file too; never an execute, set-id or
// sticky bit.
int OpenSharedFile(std::string_view path, SharedOpen how, std::string_view folder = {});
// As OpenSharedFile, for a path its caller has already found (ForReading,
// ResolveForWrite): it is not looked for again.
int OpenSharedFound(const std::string& found, SharedOpen how, std::string_view folder = {});

// Removes the file path (found whatever the case of its letters) from its
// folder, reached as OpenSharedFile reaches it; a link there is removed, never
// what it leads to. True when it is gone (or was never there); false when it
// is there and stays, or its folder is refused.
bool RemoveSharedFile(std::string_view path, std::string_view folder);

// Renames the file from (found whatever the case of its letters) to the name
// to, never replacing a file there, both reached as OpenSharedFile reaches
// them: a link is renamed as a link, never what it leads to. True when the
// file now stands under the new name.
bool RenameSharedFile(std::string_view from, std::string_view to, std::string_view folder);

// The permission bits a file made in the folder of this mode is given on top
// of what the umask leaves: read and write for the group when the folder is
// group-writable, for others when it is writable by all.
unsigned SharedFileBits(unsigned folder_mode);

// Whether the kernel's confined look-up is used where the kernel has it (on,
// as the platform's reset leaves it); off, the walk that stands in for it on
// other kernels is used everywhere.
void UseKernelConfinement(bool use);

}  // namespace platform
