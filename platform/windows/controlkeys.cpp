/*
 * Lets a control's handlers see a key first and tells the caller whether to process it further; a
 * handler drops it by zeroing its argument.
 */
#include "platform/windows/controlkeys.h"

#include <string>

#include "platform/core/text.h"
#include "platform/windows/application.h"

namespace platform {

bool RunKeyPress(const KeyPressEvent& handler, QKeyEvent* event,
                 std::optional<QKeyEvent>& replaced) {
    const char typed = TypedChar(*event);
    if (!handler || typed == 0) return true;
    char ch = typed;
    Guarded([&] { handler(ch); });
    if (ch == 0) return false;
    if (ch != typed) {
        // Built in the caller's optional so it outlives this call; only the text differs.
        replaced.emplace(QEvent::KeyPress, event->key(), event->modifiers(),
                         FromAnsi(std::string(1, ch)));
    }
    return true;
}

bool RunKeyDown(const KeyDownEvent& handler, QKeyEvent* event) {
    int key = VirtualKey(*event);
    if (!handler || key == 0) return true;
    const Shift shift = ShiftOf(*event);
    Guarded([&] { handler(key, shift); });
    // Another nonzero code does not alter the event.
    return key != 0;
}

}  // namespace platform
