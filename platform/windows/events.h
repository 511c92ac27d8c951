// How events are declared throughout this layer: a control or object carries
// a public std::function member named On... (OnClick, OnChange, OnNotify) that
// the window sets to its handler. A person's action runs the handler inside
// Guarded; a change made by the program's own code runs it directly, so an
// error reaches that code. Windows (Form) override virtual handlers instead
// (FormShow, FormKeyDown, FormPaint, FormMouseDown).
#pragma once

#include <functional>

#include "platform/windows/keys.h"

namespace platform {

using Event = std::function<void()>;
// key is a virtual-key code; the handler sets it to 0 to drop the key.
using KeyDownEvent = std::function<void(int& key, Shift shift)>;
// key is the typed Windows-1252 character; 0 drops it.
using KeyPressEvent = std::function<void(char& key)>;
// A press or release of button at (x, y) of the control's client area.
using MouseEvent = std::function<void(MouseButton button, Shift shift, int x, int y)>;
// The mouse moved to (x, y); shift tells the buttons held.
using MouseMoveEvent = std::function<void(Shift shift, int x, int y)>;

}  // namespace platform
