/*
 * Checks the translation of Qt key events into Windows virtual key codes, typed characters and
 * shift states. One table drives a single parameterized test: each row is turned into a key press,
 * and both its code and its character are compared. The shift state has a test of its own, since
 * it depends on the modifiers and not on the key.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <string>

#include "platform/windows/keys.h"

namespace {

struct KeyCase {
    const char* name;
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    // UTF-8, as the event would carry it; empty for a key that gives no text.
    const char* text;
    int virtual_key;
    // One ANSI character, or 0 when the key types nothing or its text has no ANSI form.
    char typed;
};
// GoogleTest finds this by the type's namespace, so it has to stay beside KeyCase. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state; it only ties the test to its table of cases.
class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesTheVirtualKeyAndTypedCharacter) {
    const KeyCase& c = GetParam();
    // Decoding matters for the rows beyond ASCII: the two bytes \xc3\xa9 become one character
    // here, which must come back as the single byte \xe9.
    const QKeyEvent event(QEvent::KeyPress, c.qt_key, c.modifiers, QString::fromUtf8(c.text));
    EXPECT_EQ(platform::VirtualKey(event), c.virtual_key);
    EXPECT_EQ(platform::TypedChar(event), c.typed);
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
// The keypad flag is all that separates some rows: Key_0 is 48 without it and 96 with it, and
// Key_Asterisk is 56 with Shift but 106 on the keypad. An arrow keeps its code, 37 for Left,
// either way.
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// Letters give the code of their capital, so "a" is 65. Function keys count up from 112, so F24 is
// 112 + 23 = 135. Qt names a shifted key by its symbol, so Key_Exclam has to be led back to the 1
// key, 49, while the typed character stays '!'. A key without a code gives 255, and may still type
// something. The case names become part of the test names, so each must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(KeyCase{"Enter", Qt::Key_Return, kNone, "\r", 13, 13},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, kPad, "\r", 13, 13},
                      KeyCase{"Backspace", Qt::Key_Backspace, kNone, "\b", 8, 8},
                      KeyCase{"Tab", Qt::Key_Tab, kNone, "\t", 9, 9},
                      KeyCase{"Escape", Qt::Key_Escape, kNone, "\x1b", 27, 27},
                      KeyCase{"Space", Qt::Key_Space, kNone, " ", 32, ' '},
                      KeyCase{"PageUp", Qt::Key_PageUp, kNone, "", 33, 0},
                      KeyCase{"PageDown", Qt::Key_PageDown, kNone, "", 34, 0},
                      KeyCase{"End", Qt::Key_End, kNone, "", 35, 0},
                      KeyCase{"Home", Qt::Key_Home, kNone, "", 36, 0},
                      KeyCase{"Left", Qt::Key_Left, kNone, "", 37, 0},
                      KeyCase{"Up", Qt::Key_Up, kNone, "", 38, 0},
                      KeyCase{"Right", Qt::Key_Right, kNone, "", 39, 0},
                      KeyCase{"Down", Qt::Key_Down, kNone, "", 40, 0},
                      KeyCase{"KeypadArrow", Qt::Key_Left, kPad, "", 37, 0},
                      KeyCase{"Insert", Qt::Key_Insert, kNone, "", 45, 0},
                      KeyCase{"Delete", Qt::Key_Delete, kNone, "", 46, 0},
                      // X11 gives Delete the text DEL; it types nothing.
                      KeyCase{"DeleteOnX11", Qt::Key_Delete, kNone, "\x7f", 46, 0},
                      KeyCase{"SmallLetter", Qt::Key_A, kNone, "a", 65, 'a'},
                      KeyCase{"CapitalLetter", Qt::Key_Z, kShift, "Z", 90, 'Z'},
                      KeyCase{"Digit", Qt::Key_0, kNone, "0", 48, '0'},
                      KeyCase{"Digit9", Qt::Key_9, kNone, "9", 57, '9'},
                      KeyCase{"KeypadDigit", Qt::Key_0, kPad, "0", 96, '0'},
                      KeyCase{"KeypadDigit9", Qt::Key_9, kPad, "9", 105, '9'},
                      KeyCase{"F1", Qt::Key_F1, kNone, "", 112, 0},
                      KeyCase{"F12", Qt::Key_F12, kNone, "", 123, 0},
                      KeyCase{"ShiftKey", Qt::Key_Shift, kShift, "", 16, 0},
                      KeyCase{"ControlKey", Qt::Key_Control, Qt::ControlModifier, "", 17, 0},
                      KeyCase{"AltKey", Qt::Key_Alt, Qt::AltModifier, "", 18, 0},
                      // Shift leaves the key's code alone, whatever it types.
                      KeyCase{"ShiftOne", Qt::Key_Exclam, kShift, "!", 49, '!'},
                      KeyCase{"ShiftEight", Qt::Key_Asterisk, kShift, "*", 56, '*'},
                      KeyCase{"ShiftZero", Qt::Key_ParenRight, kShift, ")", 48, ')'},
                      KeyCase{"CtrlOne", Qt::Key_1, Qt::ControlModifier, "1", 49, '1'},
                      KeyCase{"Punctuation", Qt::Key_Comma, kNone, ",", 188, ','},
                      KeyCase{"Period", Qt::Key_Period, kNone, ".", 190, '.'},
                      KeyCase{"ShiftPeriod", Qt::Key_Greater, kShift, ">", 190, '>'},
                      KeyCase{"Slash", Qt::Key_Slash, kNone, "/", 191, '/'},
                      KeyCase{"ShiftSlash", Qt::Key_Question, kShift, "?", 191, '?'},
                      KeyCase{"Equals", Qt::Key_Equal, kNone, "=", 187, '='},
                      KeyCase{"Quote", Qt::Key_Apostrophe, kNone, "'", 222, '\''},
                      KeyCase{"KeypadMultiply", Qt::Key_Asterisk, kPad, "*", 106, '*'},
                      KeyCase{"KeypadAdd", Qt::Key_Plus, kPad, "+", 107, '+'},
                      KeyCase{"KeypadSubtract", Qt::Key_Minus, kPad, "-", 109, '-'},
                      KeyCase{"KeypadDecimal", Qt::Key_Period, kPad, ".", 110, '.'},
                      KeyCase{"KeypadDivide", Qt::Key_Slash, kPad, "/", 111, '/'},
                      KeyCase{"CapsLock", Qt::Key_CapsLock, kNone, "", 20, 0},
                      KeyCase{"Pause", Qt::Key_Pause, kNone, "", 19, 0},
                      KeyCase{"F24", Qt::Key_F24, kNone, "", 135, 0},
                      // Keys with no code of their own still have one.
                      KeyCase{"AnsiLetter", Qt::Key_Eacute, kNone, "\xc3\xa9", 255, '\xe9'},
                      KeyCase{"PerMille", Qt::Key_unknown, kNone, "\xe2\x80\xb0", 255, '\x89'},
                      KeyCase{"NoAnsiForm", Qt::Key_unknown, kNone, "\xe2\x82\xbd", 255, 0},
                      KeyCase{"Unknown", Qt::Key_LaunchMail, kNone, "", 255, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShiftOf, ReadsEachShiftKey) {
    const QKeyEvent plain(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    const QKeyEvent all(QEvent::KeyPress, Qt::Key_A,
                        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(platform::ShiftOf(plain), platform::Shift{});
    EXPECT_EQ(platform::ShiftOf(all), (platform::Shift{true, true, true}));
    // Control alone sets the second member only. The case with all three modifiers could not show
    // two of them swapped.
    EXPECT_EQ(platform::ShiftOf(ctrl), (platform::Shift{false, true, false}));
}

}  // namespace
