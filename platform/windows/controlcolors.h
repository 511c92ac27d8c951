// The colours every control shares.
#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// Colours shared by every control: the text colour and the background colour
// (the background is filled only once it is set).
void SetFontColor(QWidget& control, const QColor& colour);
void SetBackgroundColor(QWidget& control, const QColor& colour);

// Text boxes (Edit, Memo) keep their sunken frame in the system's colours,
// whatever colour their window or they have.
void KeepSystemFrame(QWidget& control);

}  // namespace platform
