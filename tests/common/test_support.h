// Helpers shared by the test programs: temporary game folders, raw file bytes
// and child processes for tests that need several programs on one folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quel::test {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + relative, folders created as needed for MakeDir.
    std::string Sub(const std::string& relative) const { return path_ + "/" + relative; }
    std::string MakeDir(const std::string& relative) const;

private:
    std::string path_;
};

// A temporary game folder: ProgramFile() points at "<folder>/quelplay" for the
// life of the object, and DATA, SCRIPTS and MUSIC exist.
class GameFolder : public TempDir {
public:
    GameFolder();
    ~GameFolder();
};

// The built game folder without its programs, copied into game so that what
// a test stores lands in the copy.
void CopyBuiltGame(const GameFolder& game);

std::vector<char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<char>& bytes);
void WriteText(const std::string& path, const std::string& text);
long FileSize(const std::string& path);  // -1 when missing

// Every case of a test program starts from the programs' state at start, also
// when the program runs them all in one process: before each case the
// platform layer's reset runs, after the resets of the programs the test
// program drives, which each registers at static-initialisation time.
struct ProgramReset {
    explicit ProgramReset(std::function<void()> reset);
};
// Used by the shared main before every case.
void ResetPrograms();

// Child processes: a test registers a role by name (at static-initialisation
// time, through ChildRole), then starts this same test program in that role.
// The child runs the role's function with the given arguments and exits with
// its result, before any test or QApplication exists.
using ChildFn = std::function<int(const std::vector<std::string>& args)>;
struct ChildRole {
    ChildRole(const std::string& name, ChildFn fn);
};
// Starts the child and returns its pid (not waited for).
int StartChild(const std::string& role, const std::vector<std::string>& args);
// Waits for a child; returns its exit code, or 128 + signal when killed.
int WaitChild(int pid);
// Used by the shared main.
bool RunChildRoleIfAsked(int argc, char** argv, int& exit_code);

}  // namespace quel::test
