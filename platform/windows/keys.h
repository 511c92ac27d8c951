// Keys and mouse buttons as the programs know them: Windows virtual-key codes,
// the state of the shift keys and mouse buttons, and typed characters as
// single Windows-1252 bytes.
#pragma once

class QInputEvent;
class QKeyEvent;
class QMouseEvent;

namespace platform {

// Virtual-key codes the programs test for.
namespace vk {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;  // Enter, on either keyboard part
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Pause = 19;
inline constexpr int CapsLock = 20;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;     // '0'..'9' are 48..57
inline constexpr int LetterA = 65;    // 'A'..'Z' are 65..90, whatever the case typed
inline constexpr int Numpad0 = 96;    // keypad digits are 96..105
inline constexpr int Multiply = 106;  // the keypad's operators
inline constexpr int Add = 107;
inline constexpr int Subtract = 109;
inline constexpr int Decimal = 110;
inline constexpr int Divide = 111;
inline constexpr int F1 = 112;  // F1..F24 are 112..135
// The punctuation keys of the main keyboard, by the US layout's key caps.
inline constexpr int OemSemicolon = 186;  // ; :
inline constexpr int OemPlus = 187;       // = +
inline constexpr int OemComma = 188;      // , <
inline constexpr int OemMinus = 189;      // - _
inline constexpr int OemPeriod = 190;     // . >
inline constexpr int OemSlash = 191;      // / ?
inline constexpr int OemTilde = 192;      // ` ~
inline constexpr int OemOpen = 219;       // [ {
inline constexpr int OemBackslash = 220;  // \ |
inline constexpr int OemClose = 221;      // ] }
inline constexpr int OemQuote = 222;      // ' "
// Any other key: every key press has a code, so a handler sees them all.
inline constexpr int Other = 255;
}  // namespace vk

// The shift keys held with a key or a mouse event, and for mouse events the
// mouse buttons held.
struct Shift {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool left = false;
    bool right = false;
    bool middle = false;
    bool operator==(const Shift&) const = default;
};

// The button of a mouse press or release.
enum class MouseButton { Left, Right, Middle };

// The virtual-key code of a key press: the key's, whatever Shift, Ctrl or Alt
// did to the character it types (Shift+1 typing "!" is still the key 1, by
// the US layout's key caps). Never 0: a key with no code of its own is Other.
int VirtualKey(const QKeyEvent& event);
// The shift keys held during a key or mouse event (and the mouse buttons held
// during a mouse event).
Shift ShiftOf(const QInputEvent& event);
// The button that a mouse press or release is about (Left for any other).
MouseButton MouseButtonOf(const QMouseEvent& event);
// The character a key press types, as one Windows-1252 byte; 0 when the key
// types none (arrows, function keys) or one with no Windows-1252 form.
// Enter types 13, Backspace 8, Tab 9 and Escape 27, as on the original platform.
char TypedChar(const QKeyEvent& event);

}  // namespace platform
