// A seam in the write path for tests: the steps that put bytes on the disk
// count themselves here, so a test can have the N-th of them fail as a full
// or broken disk would, or have the process die there as a kill would. In the
// programs nothing is ever armed and every step passes untouched.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct FaultPlan {
    // The first write step (a write or a flush) that fails, counted from 1
    // since the plan was set; 0: none fails.
    int fail_from = 0;
    // How many write steps fail from there: 1 for a passing hiccup, -1 for a
    // disk that stays full until the plan is cleared.
    int fail_count = -1;
    // The errno the failing steps give (ENOSPC, EIO, ...); 0 gives ENOSPC.
    int error = 0;
    // The bytes that still fit on the disk: the first failing write puts
    // down this many of its bytes (at most all but one) before it fails, as a
    // nearly full disk does.
    size_t room = 0;
    // The process is killed (SIGKILL, as a person or the system would) just
    // before the stop_at-th step of any kind, write steps and named steps
    // counted together from 1; 0: never.
    int stop_at = 0;
    // Or just before the first step of this name.
    std::string stop_name;
};

// Arms the plan and starts counting afresh.
void SetFaultPlan(const FaultPlan& plan);
// Disarms it; counting goes on.
void ClearFaults();
// The names of the steps passed since the last SetFaultPlan (or the start),
// in order: a test runs an action once to learn where it may be cut.
std::vector<std::string> FaultSteps();

// A step of the program's own ("mail.pending", ...): counted, and where the
// plan says so the process dies here.
void FaultPoint(const char* step);

// The write path's steps: the same as WriteAll and fdatasync, except that an
// armed fault makes them fail with its errno, a write after putting down what
// room is left. Return 0 or the errno.
int WriteAllChecked(int fd, const void* data, size_t size);
int FlushChecked(int fd);

}  // namespace platform
