/*
 * Passes each QTimer timeout to OnTimer through Guarded. OnTimer is looked up at the timeout, so
 * it may be set after construction.
 */
#include "platform/windows/timer.h"

#include "platform/windows/application.h"

namespace platform {

Timer::Timer(QObject* parent, int interval_ms, bool enabled) : QObject(parent) {
    timer_.setInterval(interval_ms);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer) Guarded(OnTimer);
    });
    if (enabled) timer_.start();
}

void Timer::SetInterval(int interval_ms) {
    timer_.setInterval(interval_ms);
}

void Timer::SetEnabled(bool enabled) {
    if (enabled) {
        // Starting a timer that already runs begins its interval anew.
        timer_.start();
    } else {
        timer_.stop();
    }
}

}  // namespace platform
