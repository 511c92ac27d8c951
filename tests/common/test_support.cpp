/*
 * Gives tests temporary folders, a game folder, plain file access, a fresh program state and child
 * processes of the test program itself. Resets and child roles are entered in two registries by
 * constructing ProgramReset and ChildRole objects. ResetPrograms later runs every reset, and
 * RunChildRoleIfAsked runs the one role that StartChild named on the command line.
 */
#include "common/test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/files/files.h"
#include "platform/platformstate.h"
#include "platform/windows/application.h"

namespace quel::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string templ = (fs::temp_directory_path() / "quel-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer that ends in a null.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code keeps remove_all from throwing out of a destructor; a folder that cannot be
    // removed stays behind.
    fs::remove_all(path_, ec);
}

std::string TempDir::MakeDir(const std::string& relative) const {
    std::string p = Sub(relative);
    fs::create_directories(p);
    return p;
}

GameFolder::GameFolder() {
    MakeDir("DATA");
    MakeDir("SCRIPTS");
    MakeDir("MUSIC");
    platform::SetProgramFile(Sub("quelplay"));
}

GameFolder::~GameFolder() {
    platform::SetProgramFile("");
}

void CopyBuiltGame(const GameFolder& game) {
    for (const auto& entry : fs::directory_iterator(QUEL_GAME_DIR)) {
        const fs::path to = fs::path(game.path()) / entry.path().filename();
        // Folders are copied whole, but a file beside them is passed over if its owner may execute
        // it.
        if (entry.is_directory()) {
            fs::copy(entry.path(), to,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        } else if ((entry.status().permissions() & fs::perms::owner_exec) == fs::perms::none) {
            fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
        }
    }
}

// A file that cannot be opened gives an empty vector, just like an empty file; FileSize tells them
// apart with -1 and 0.
std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

long FileSize(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

namespace {
std::vector<std::function<void()>>& Resets() {
    // Made on first use, so a ProgramReset built during static initialisation in any source file
    // finds the list ready. Roles() works the same way.
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

ProgramReset::ProgramReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void ResetPrograms() {
    // The programs first: their windows go before the platform forgets them.
    for (const auto& reset : Resets()) reset();
    platform::ResetPlatformState();
}

namespace {
std::map<std::string, ChildFn>& Roles() {
    static std::map<std::string, ChildFn> roles;
    return roles;
}
constexpr const char* kRoleFlag = "--child-role=";
}  // namespace

ChildRole::ChildRole(const std::string& name, ChildFn fn) {
    // A second role of the same name replaces the first.
    Roles()[name] = std::move(fn);
}

int StartChild(const std::string& role, const std::vector<std::string>& args) {
    // The link names the running program itself, whatever argv[0] or the working folder is.
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> argv_s{self, std::string(kRoleFlag) + role};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& s : argv_s) argv.push_back(s.data());
        argv.push_back(nullptr);
        execv(self.c_str(), argv.data());
        // Reached only when execv failed. _exit ends the copy without running the parent's exit
        // handlers or flushing its buffered output a second time.
        _exit(127);
    }
    return pid;
}

int WaitChild(int pid) {
    int status = 0;
    // A wait broken off by a signal is taken up again; any other failure gives -1.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by signal 9 gives 137, so a crash does not look like success.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

bool RunChildRoleIfAsked(int argc, char** argv, int& exit_code) {
    if (argc < 2 || std::strncmp(argv[1], kRoleFlag, std::strlen(kRoleFlag)) != 0) return false;
    std::string role = argv[1] + std::strlen(kRoleFlag);
    std::vector<std::string> args(argv + 2, argv + argc);
    auto it = Roles().find(role);
    // An unknown role gives 126 and the result is still true, so the child exits instead of going
    // on to run the tests.
    exit_code = it == Roles().end() ? 126 : it->second(args);
    return true;
}

}  // namespace quel::test
