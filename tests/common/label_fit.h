// Looks of a window that a person would notice at once: a label whose fixed
// size is too small for its own font shows letters cut off; a control laid
// over another's text hides part of it; two texts that touch read as one word.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace quel::test {

// One line per label of window (its child windows' labels included) whose text
// needs more height than the label has: ascent and descent of every line of
// its caption, as the label lays it out, must lie inside the label. A label
// that sizes itself to its text cannot cut it and is not looked at.
std::vector<std::string> LabelsCuttingTheirText(const QWidget& window);

// One line per text of window that a person cannot read whole, as the window
// would show it: a caption (of a label, button, check box, radio button or
// group box) wider or taller than the room its control gives it, or cut by a
// control it lies in; any text (edits' included) that a control painted
// after it overlaps; two labels on one line with no gap between their texts.
// Hidden controls paint nothing. Lay the window out (ensurePolished) first.
std::vector<std::string> UnreadableTexts(const QWidget& window);

}  // namespace quel::test
