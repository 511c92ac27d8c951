// Looks of a window that a person would notice at once: a label whose fixed
// height is too small for its own font shows letters with their tails cut off.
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

}  // namespace quel::test
