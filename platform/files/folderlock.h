// Sharing a folder between processes: the one lock that every copy of the
// game on a shared folder takes before it reads and writes the shared files.
#pragma once

#include <string_view>

namespace platform {

// An exclusive POSIX fcntl lock on a lock file inside folder, held for the life
// of the object; works between processes and over network file systems.
//
// The lock is tried without blocking, again and again, with the waiting
// routine (windows keep painting) between tries; when another process keeps it
// for longer than the patience, the constructor throws IoError saying the
// shared folder is busy, so no copy ever freezes on another. It also throws
// IoError when the lock file cannot be created or opened (missing folder, a
// link or anything but a plain file in its place).
//
// With inside (the game folder that holds a shared folder), the lock file is
// reached from inside through real folders only, as OpenSharedFile reaches
// files: with folder leading out of inside, nothing is made anywhere.
//
// The lock file is made so that every account that may write the folder may
// lock it too: it gets the folder's group and other write permissions, as an
// explicit mode whatever the umask (a lock file of this account that lacks
// them is mended when it is opened).
//
// A second lock on the same folder within one program does not wait; the lock
// goes with the last one.
class FolderLock {
public:
    explicit FolderLock(std::string_view folder, std::string_view inside = {});
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    static constexpr const char* kLockFileName = "quelmarch.lck";

    // How long a lock is tried before the folder counts as busy.
    static constexpr int kDefaultPatienceMs = 5000;
    static void SetPatience(int milliseconds);
    static int Patience();
    // Runs between two tries (about every 20 ms); nothing runs when unset. The
    // window layer sets one that lets windows paint.
    static void SetWaitingRoutine(void (*routine)());
    // True while this program holds any folder lock.
    static bool AnyHeld();
    // True while the waiting routine runs: what it lets happen (timers,
    // painting) happens inside an action that waits for the folder.
    static bool Waiting();
    // Runs each time this program gives back its last folder lock, after it is
    // given back (the message boxes held back meanwhile are shown then).
    static void SetReleasedRoutine(void (*routine)());

private:
    int fd_ = -1;
};

}  // namespace platform
