// The message log: the last five messages under the play area, newest at the
// bottom, each in a colour of its own. The five labels are the log.
#pragma once

#include <QColor>
#include <cstdint>
#include <string>

// The sixteen standard colours by number 0..15; any other number gives the
// log's own silver.
QColor ColourOf(int32_t number);
class QWidget;
// The text colour of a log line.
QColor FontColour(const QWidget& label);
void ShowMessageLine(const QColor& colour, const std::string& text);
