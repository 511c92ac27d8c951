// The clock: today's date and a short sleep that does not pump messages.
#pragma once

#include <QDate>

namespace platform {

QDate Today();
// Blocks the thread; window messages are not processed meanwhile.
void Sleep(int milliseconds);

}  // namespace platform
