/*
 * Translates Qt key and mouse events into the key codes, shift states and single-byte characters
 * that handlers receive. VirtualKey computes digits, letters and function keys by offset and looks
 * other keys up in constant tables. TypedChar works separately, mostly from the event's text, so a
 * press can have a code and yet type no character. The functions keep no state between calls.
 */
#include "platform/windows/keys.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/core/text.h"

namespace platform {

namespace {

// A Qt key and the code it becomes. No row may hold code 0, which Find returns for a key it lacks.
struct KeyCode {
    int qt;
    int vk;
};

// What the main keyboard's digit row types with Shift, and its punctuation
// keys with and without Shift, each with its key's code by the US layout.
constexpr KeyCode kMainKeyboard[] = {
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Semicolon, vk::OemSemicolon},
    {Qt::Key_Colon, vk::OemSemicolon},
    {Qt::Key_Equal, vk::OemPlus},
    {Qt::Key_Plus, vk::OemPlus},
    {Qt::Key_Comma, vk::OemComma},
    {Qt::Key_Less, vk::OemComma},
    {Qt::Key_Minus, vk::OemMinus},
    {Qt::Key_Underscore, vk::OemMinus},
    {Qt::Key_Period, vk::OemPeriod},
    {Qt::Key_Greater, vk::OemPeriod},
    {Qt::Key_Slash, vk::OemSlash},
    {Qt::Key_Question, vk::OemSlash},
    {Qt::Key_QuoteLeft, vk::OemTilde},
    {Qt::Key_AsciiTilde, vk::OemTilde},
    {Qt::Key_BracketLeft, vk::OemOpen},
    {Qt::Key_BraceLeft, vk::OemOpen},
    {Qt::Key_Backslash, vk::OemBackslash},
    {Qt::Key_Bar, vk::OemBackslash},
    {Qt::Key_BracketRight, vk::OemClose},
    {Qt::Key_BraceRight, vk::OemClose},
    {Qt::Key_Apostrophe, vk::OemQuote},
    {Qt::Key_QuoteDbl, vk::OemQuote},
};

// The keypad's operator keys; Qt marks them with the keypad modifier.
constexpr KeyCode kKeypad[] = {
    {Qt::Key_Asterisk, vk::Multiply}, {Qt::Key_Plus, vk::Add},      {Qt::Key_Minus, vk::Subtract},
    {Qt::Key_Period, vk::Decimal},    {Qt::Key_Comma, vk::Decimal}, {Qt::Key_Slash, vk::Divide},
};

// Searched last, with or without the keypad modifier, so the keypad's Enter is found here too. Qt
// reports Shift+Tab as Backtab, which gives 9 just as Tab does.
constexpr KeyCode kOtherKeys[] = {
    {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Clear, 12},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::PageUp},
    {Qt::Key_PageDown, vk::PageDown},
    {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
    {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Alt},
    {Qt::Key_AltGr, vk::Alt},
    {Qt::Key_Pause, vk::Pause},
    {Qt::Key_CapsLock, vk::CapsLock},
    {Qt::Key_Print, 44},
    {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
};

template <size_t N>
int Find(const KeyCode (&table)[N], int key) {
    for (const KeyCode& k : table) {
        if (k.qt == key) return k.vk;
    }
    return 0;
}

}  // namespace

int VirtualKey(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Qt gives a digit the same key value on both keyboard parts: 5 becomes 48 + 5 = 53 on the
        // main row and 96 + 5 = 101 on the keypad.
        return (keypad ? vk::Numpad0 : vk::Digit0) + (key - Qt::Key_0);
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return vk::LetterA + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vk::F1 + (key - Qt::Key_F1);
    // The keypad table must be tried first, because its operators also stand in the main table:
    // keypad plus gives 107 here but would give 187 there.
    int code = keypad ? Find(kKeypad, key) : 0;
    if (code == 0) code = Find(kMainKeyboard, key);
    if (code == 0) code = Find(kOtherKeys, key);
    return code != 0 ? code : vk::Other;
}

Shift ShiftOf(const QInputEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    Shift shift{(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0,
                (m & Qt::AltModifier) != 0};
    // A key event carries no buttons, so left, right and middle stay false for it.
    if (const auto* mouse = dynamic_cast<const QMouseEvent*>(&event)) {
        const Qt::MouseButtons held = mouse->buttons();
        shift.left = (held & Qt::LeftButton) != 0;
        shift.right = (held & Qt::RightButton) != 0;
        shift.middle = (held & Qt::MiddleButton) != 0;
    }
    return shift;
}

MouseButton MouseButtonOf(const QMouseEvent& event) {
    switch (event.button()) {
        case Qt::RightButton: return MouseButton::Right;
        case Qt::MiddleButton: return MouseButton::Middle;
        default: return MouseButton::Left;
    }
}

char TypedChar(const QKeyEvent& event) {
    // Answered by key before the text is read: these codes are below 32, so the control-code test
    // further down would give 0 without Ctrl.
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Escape: return 27;
        default: break;
    }
    const QString text = event.text();
    // Arrow keys have empty text, and a character outside the 16-bit range takes two QChars.
    if (text.size() != 1) return 0;
    const QChar c = text.at(0);
    // Control codes are typed only with Ctrl held; X11 gives the Delete key
    // the text DEL (127), which types nothing either.
    if ((c.unicode() < 32 || c.unicode() == 127) && !(event.modifiers() & Qt::ControlModifier)) {
        return 0;
    }
    const char byte = ToAnsiChar(c);
    // A '?' made from some other character means it has no single-byte form; a question mark
    // really typed still returns 63.
    if (byte == '?' && c != QChar('?')) return 0;
    return byte;
}

}  // namespace platform
