// Windows and the controls placed on them. Every window of the programs derives
// from Form; the controls are thin Qt widgets with the behaviour the programs
// rely on. Texts are Windows-1252 bytes; events are declared as events.h
// says: plain callbacks (OnClick, ...) run inside Guarded when a person causes
// them, and run directly when the program's own code causes them (an error
// then goes to the caller's handler).
//
// Each control is placed with its left, top, width and height in the client
// area of its parent, as the window layouts give them. Each control, or small
// family of them, has a header of its own; this one brings them all.
#pragma once

#include "platform/windows/buttons.h"
#include "platform/windows/controlcolors.h"
#include "platform/windows/edit.h"
#include "platform/windows/form.h"
#include "platform/windows/groupbox.h"
#include "platform/windows/label.h"
#include "platform/windows/listbox.h"
#include "platform/windows/memo.h"
#include "platform/windows/menus.h"
#include "platform/windows/progressbar.h"
#include "platform/windows/stringgrid.h"
#include "platform/windows/timer.h"
