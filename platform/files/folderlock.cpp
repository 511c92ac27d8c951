#include "platform/files/folderlock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/fileaccess.h"
#include "platform/files/filefinding.h"
#include "platform/files/filenames.h"
#include "platform/files/sharedwrite.h"

namespace platform {

namespace {
// Locks of this process by lock file. POSIX record locks belong to the process
// and closing any descriptor of the file drops them all, so a second FolderLock
// on the same folder in one program shares the first one's descriptor.
struct HeldLock {
    int fd = -1;
    int count = 0;
};
std::mutex g_lock_mutex;
std::map<std::string, HeldLock> g_held_locks;
std::map<int, std::string> g_lock_names;

std::atomic<int> g_patience_ms{FolderLock::kDefaultPatienceMs};
void (*g_waiting_routine)() = nullptr;
// Waits for a lock under way in this program (one, or more when a routine that
// runs during a wait takes a lock of its own).
std::atomic<int> g_waits{0};
void (*g_released_routine)() = nullptr;

// A blocked wait for the lock is cut into slices this long; the waiting
// routine runs between them.
constexpr long kSliceMs = 100;

// The signal that ends a slice. Its handler does nothing: its coming makes
// the blocked fcntl return EINTR, which is all it is for.
const int kSliceSignal = SIGRTMIN + 3;

void NoteSliceEnd(int) {}

// A timer that sends kSliceSignal to this thread alone.
class SliceTimer {
public:
    SliceTimer() {
        static const bool handled = [] {
            struct sigaction action {};
            action.sa_handler = &NoteSliceEnd;
            sigemptyset(&action.sa_mask);
            action.sa_flags = 0;  // no SA_RESTART: the wait must be cut short
            return ::sigaction(kSliceSignal, &action, nullptr) == 0;
        }();
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = kSliceSignal;
        event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
        ok_ = handled && ::timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
    }
    ~SliceTimer() {
        if (ok_) ::timer_delete(timer_);
    }
    SliceTimer(const SliceTimer&) = delete;
    SliceTimer& operator=(const SliceTimer&) = delete;
    bool ok() const { return ok_; }
    void Arm(long milliseconds) {
        itimerspec spec{};
        spec.it_value.tv_sec = milliseconds / 1000;
        spec.it_value.tv_nsec = (milliseconds % 1000) * 1000000L;
        ::timer_settime(timer_, 0, &spec, nullptr);
    }
    void Disarm() { Arm(0); }

private:
    timer_t timer_{};
    bool ok_ = false;
};

// Opens (or makes) the lock file as every shared file is opened: a link
// could create or lock a file anywhere, and a named pipe would block. It is
// made with the folder's write bits, so whoever may write the folder may lock.
int OpenLockFile(const std::string& path, const std::string& inside) {
    const SharedPlace place(ResolveForWrite(path), inside);
    const int fd = place.Open(SharedOpen::ReadWrite);
    const mode_t mode = S_IRUSR | S_IWUSR | SharedFileBits(place.FolderMode());
    struct stat st {};
    // A lock file this account made before, without the folder's bits, is
    // mended.
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & mode) != mode) {
        ::fchmod(fd, (st.st_mode & 0666) | mode);
    }
    return fd;
}

}  // namespace

FolderLock::FolderLock(std::string_view folder, std::string_view inside) {
    std::string dir = ForReading(folder);
    std::string lock_path = JoinPath(dir, kLockFileName);
    const auto real = RealPath(dir);
    if (!real) throw IoError(OpenErrorCode(errno, lock_path), lock_path);
    std::string key = JoinPath(*real, kLockFileName);

    {
        std::lock_guard guard(g_lock_mutex);
        auto held = g_held_locks.find(key);
        if (held != g_held_locks.end()) {
            ++held->second.count;
            fd_ = held->second.fd;
            return;
        }
    }
    const int fd = OpenLockFile(lock_path, inside.empty() ? dir : std::string(inside));
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    // First one try that does not wait; then waits in slices, each cut short
    // by a timer, so the kernel hands the lock over as soon as it is free
    // (tries at intervals would lose it again and again to a busy copy) and
    // yet no wait outlasts the patience.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience());
    std::unique_ptr<SliceTimer> timer;
    int command = F_SETLK;
    while (::fcntl(fd, command, &fl) != 0) {
        const int err = errno;
        if (timer) timer->Disarm();
        if (err != EINTR && err != EAGAIN && err != EACCES) {
            ::close(fd);
            ThrowErrno(err, lock_path);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            ::close(fd);
            throw IoError(IoError::AccessDenied, lock_path,
                          "The shared folder " + ShownPath(dir) +
                              " is busy: another copy of the game has kept it locked for "
                              "several seconds. Nothing was saved; please try again");
        }
        if (g_waiting_routine) {
            ++g_waits;
            struct Done {
                ~Done() { --g_waits; }
            } done;
            g_waiting_routine();
        }
        if (!timer) timer = std::make_unique<SliceTimer>();
        const long left = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
        if (timer->ok()) {
            command = F_SETLKW;
            timer->Arm(std::max(1L, std::min(kSliceMs, left)));
        } else {
            Sleep(static_cast<int>(std::min(20L, left)));  // no timer: tries at intervals
        }
    }
    if (timer) timer->Disarm();
    std::lock_guard guard(g_lock_mutex);
    g_held_locks[key] = HeldLock{fd, 1};
    g_lock_names[fd] = key;
    fd_ = fd;
}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    bool last = false;
    {
        std::lock_guard guard(g_lock_mutex);
        auto name = g_lock_names.find(fd_);
        if (name == g_lock_names.end()) return;
        HeldLock& held = g_held_locks[name->second];
        if (--held.count > 0) return;
        struct flock fl {};
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        ::fcntl(fd_, F_SETLK, &fl);
        ::close(fd_);
        g_held_locks.erase(name->second);
        g_lock_names.erase(name);
        last = g_held_locks.empty();
    }
    if (last && g_released_routine) {
        // A destructor lets nothing out, even while an error unwinds.
        try {
            g_released_routine();
        } catch (...) {
        }
    }
}

void FolderLock::SetPatience(int milliseconds) {
    g_patience_ms = milliseconds;
}

int FolderLock::Patience() {
    return g_patience_ms;
}

void FolderLock::SetWaitingRoutine(void (*routine)()) {
    g_waiting_routine = routine;
}

bool FolderLock::Waiting() {
    return g_waits > 0;
}

bool FolderLock::AnyHeld() {
    std::lock_guard guard(g_lock_mutex);
    return !g_held_locks.empty();
}

void FolderLock::SetReleasedRoutine(void (*routine)()) {
    g_released_routine = routine;
}

}  // namespace platform
