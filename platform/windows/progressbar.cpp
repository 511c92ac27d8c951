/*
 * Keeps a bar on a 0 to 100 scale, starting at 0 with its text hidden, so text() returns an empty
 * string.
 */
#include "platform/windows/progressbar.h"

namespace platform {

ProgressBar::ProgressBar(QWidget* parent, int left, int top, int width, int height)
    : QProgressBar(parent) {
    setGeometry(left, top, width, height);
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

QString ProgressBar::text() const {
    return isTextVisible() ? QProgressBar::text() : QString();
}

}  // namespace platform
