// Opening a file of a shared folder for writing. Several accounts and copies
// write the same folder, and any of them may have left something other than a
// plain file under a name another one writes: a link to a file elsewhere, a
// named pipe, a folder. Every file the programs write or append to is opened
// here, so none of those is ever followed, waited on or written.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class SharedOpen {
    Append,     // for appending; made when missing
    ReadWrite,  // for reading and writing (a lock file); made when missing
    Truncate,   // for writing anew; made when missing, else cut
    New,        // a file that must not exist yet (a temporary file), named as given
};

// Opens path (found whatever the case of its letters, except a New one, whose
// name is taken as given) and returns its descriptor, in blocking mode, closed
// on exec. The file must lie in folder: the real path of its own folder must
// be folder's real path or lie below it (an empty folder means the file's own
// folder). Its last part is never followed when it is a link, and the open
// never waits. A link, a named pipe, a device, a folder or a name that leads
// out of folder throws IoError (AccessDenied) whose text names the file and
// says nothing was written; any other failure throws IoError with its classic
// code.
//
// A file made here gets the write permissions of its folder, for the group and
// for others, as an explicit mode whatever the umask, so every account that
// may write the folder may write the file too.
int OpenSharedFile(std::string_view path, SharedOpen how, std::string_view folder = {});

// The permission bits a file made in the folder of this mode is given on top
// of what the umask leaves: read and write for the group when the folder is
// group-writable, for others when it is writable by all.
unsigned SharedFileBits(unsigned folder_mode);

}  // namespace platform
