// A control's own key handlers, run on the key event it got.
#pragma once

#include <QKeyEvent>
#include <optional>

#include "platform/windows/events.h"

namespace platform {

// Runs a key-press handler on the typed character of a key event; false when
// the handler dropped it. A changed character replaces the event's text.
bool RunKeyPress(const KeyPressEvent& handler, QKeyEvent* event,
                 std::optional<QKeyEvent>& replaced);

// Runs a key-down handler on the virtual key of a key event; false when the
// handler dropped it.
bool RunKeyDown(const KeyDownEvent& handler, QKeyEvent* event);

}  // namespace platform
