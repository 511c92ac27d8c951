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

#include "platform/buttons.h"
#include "platform/controlcolors.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/groupbox.h"
#include "platform/label.h"
#include "platform/listbox.h"
#include "platform/memo.h"
#include "platform/menus.h"
#include "platform/progressbar.h"
#include "platform/stringgrid.h"
#include "platform/timer.h"
