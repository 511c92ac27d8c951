/*
 * Runs a timer inside a wait and checks that an exception from its handler is reported.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/windows/application.h"
#include "platform/windows/controls.h"
#include "platform/windows/dialogs.h"
#include "tests/common/control_events.h"

namespace {

using platform::DialogScript;

TEST(Timer, TicksInsideAWaitAndGuardsItsHandler) {
    DialogScript script;
    platform::Timer timer(nullptr, 5);
    int ticks = 0;
    timer.OnTimer = [&] {
        if (++ticks == 2) throw std::runtime_error("tick");
    };
    // The second tick throws, so the wait ends only if the timer goes on to a third.
    platform::WaitUntil([&] { return ticks >= 3; });
    timer.SetEnabled(false);
    EXPECT_EQ(script.Errors(), (std::vector<std::string>{"tick."}));
}

}  // namespace
