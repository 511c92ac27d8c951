#include "platform/files/faultinjection.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/fileaccess.h"

namespace platform {

namespace {

struct State {
    bool armed = false;  // once a test has set a plan; the programs never do
    FaultPlan plan;
    int steps = 0;        // every step since the plan was set
    int write_steps = 0;  // the write steps among them
    std::vector<std::string> names;
};

State& Faults() {
    static State state;
    return state;
}

// Counts the step and kills the process there when the plan says so.
void Pass(const char* step) {
    State& s = Faults();
    if (!s.armed) return;
    ++s.steps;
    s.names.emplace_back(step);
    if ((s.plan.stop_at > 0 && s.steps == s.plan.stop_at) ||
        (!s.plan.stop_name.empty() && s.plan.stop_name == step)) {
        ::kill(::getpid(), SIGKILL);
        ::pause();
    }
}

// The errno this write step fails with, or 0.
int WriteFault(const char* step) {
    Pass(step);
    State& s = Faults();
    if (!s.armed) return 0;
    const int n = ++s.write_steps;
    const FaultPlan& p = s.plan;
    if (p.fail_from <= 0 || n < p.fail_from) return 0;
    if (p.fail_count >= 0 && n >= p.fail_from + p.fail_count) return 0;
    return p.error != 0 ? p.error : ENOSPC;
}

}  // namespace

void SetFaultPlan(const FaultPlan& plan) {
    State& s = Faults();
    s = State{};
    s.armed = true;
    s.plan = plan;
}

void ClearFaults() {
    Faults().plan = FaultPlan{};
}

std::vector<std::string> FaultSteps() {
    return Faults().names;
}

void FaultPoint(const char* step) {
    Pass(step);
}

int WriteAllChecked(int fd, const void* data, size_t size) {
    if (const int err = WriteFault("write")) {
        size_t& room = Faults().plan.room;
        const size_t part = size == 0 ? 0 : std::min(room, size - 1);
        room -= part;
        if (part > 0) WriteAll(fd, data, part);
        return err;
    }
    return WriteAll(fd, data, size);
}

int FlushChecked(int fd) {
    if (const int err = WriteFault("flush")) return err;
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

}  // namespace platform
