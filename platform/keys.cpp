/*
 * Translates Qt input events into the programs' own key codes, shift states, mouse buttons and
 * typed characters. VirtualKey tells which key was pressed and TypedChar which character it types,
 * so one key event can be given to both; each returns 0 when it has no answer. Nothing is kept
 * between calls.
 */
#include "platform/keys.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/text.h"

namespace platform {

// Digits, letters and F keys are mapped by their distance from the first of their run, so the vk
// codes must be consecutive there too: Key_7 gives Digit0 + 7, or Numpad0 + 7 from the keypad.
int VirtualKey(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int digit = key - Qt::Key_0;
        return (event.modifiers() & Qt::KeypadModifier) ? vk::Numpad0 + digit : vk::Digit0 + digit;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return vk::LetterA + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return vk::F1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return vk::Return;
        case Qt::Key_Backspace: return vk::Back;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; the Shift is still found through ShiftOf.
        case Qt::Key_Backtab: return vk::Tab;
        case Qt::Key_Escape: return vk::Escape;
        case Qt::Key_Space: return vk::Space;
        case Qt::Key_PageUp: return vk::PageUp;
        case Qt::Key_PageDown: return vk::PageDown;
        case Qt::Key_End: return vk::End;
        case Qt::Key_Home: return vk::Home;
        case Qt::Key_Left: return vk::Left;
        case Qt::Key_Up: return vk::Up;
        case Qt::Key_Right: return vk::Right;
        case Qt::Key_Down: return vk::Down;
        case Qt::Key_Insert: return vk::Insert;
        case Qt::Key_Delete: return vk::Delete;
        case Qt::Key_Shift: return vk::Shift;
        case Qt::Key_Control: return vk::Control;
        case Qt::Key_Alt: return vk::Alt;
        default: return 0;
    }
}

Shift ShiftOf(const QInputEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    Shift shift{(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0,
                (m & Qt::AltModifier) != 0};
    // Only a mouse event carries held buttons; for other events the three fields keep their
    // initial values.
    if (const auto* mouse = dynamic_cast<const QMouseEvent*>(&event)) {
        const Qt::MouseButtons held = mouse->buttons();
        shift.left = (held & Qt::LeftButton) != 0;
        shift.right = (held & Qt::RightButton) != 0;
        shift.middle = (held & Qt::MiddleButton) != 0;
    }
    return shift;
}

// Asks for the button that caused the event, where ShiftOf asks for those held down. Anything but
// right or middle counts as left, even a move, which has no causing button.
MouseButton MouseButtonOf(const QMouseEvent& event) {
    switch (event.button()) {
        case Qt::RightButton: return MouseButton::Right;
        case Qt::MiddleButton: return MouseButton::Middle;
        default: return MouseButton::Left;
    }
}

// Keys with a fixed code are answered first, without looking at the event's text.
char TypedChar(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Escape: return 27;
        default: break;
    }
    const QString text = event.text();
    // Keys such as the arrows have no text, and a text of several UTF-16 units does not fit one
    // char.
    if (text.size() != 1) return 0;
    const QChar c = text.at(0);
    // Control codes are typed only with Ctrl held; X11 gives the Delete key
    // the text DEL (127), which types nothing either.
    if ((c.unicode() < 32 || c.unicode() == 127) && !(event.modifiers() & Qt::ControlModifier)) {
        return 0;
    }
    const char byte = ToAnsiChar(c);
    // A '?' made from another character is taken to mean that it has no ANSI form, so nothing is
    // typed; a real '?' passes.
    if (byte == '?' && c != QChar('?')) return 0;
    return byte;
}

}  // namespace platform
