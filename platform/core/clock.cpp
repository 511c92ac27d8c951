#include "platform/core/clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

QDate Today() {
    return QDate::currentDate();
}

void Sleep(int milliseconds) {
    if (milliseconds <= 0) return;
    timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    // A signal cuts nanosleep short; sleep on for what is left.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace platform
