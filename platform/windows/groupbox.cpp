#include "platform/windows/groupbox.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/core/text.h"

namespace platform {

GroupBox::GroupBox(QWidget* parent, const std::string& caption, int left, int top, int width,
                   int height)
    : QGroupBox(FromAnsi(caption), parent) {
    setGeometry(left, top, width, height);
}

void GroupBox::SetCaption(const std::string& caption) {
    setTitle(FromAnsi(caption));
}

std::string GroupBox::Caption() const {
    return ToAnsi(title());
}

QRect GroupBox::CaptionRect() const {
    // A flat box (the game's statistics panel) keeps its caption unshown: its
    // first row of contents stands where the caption would be drawn.
    if (title().isEmpty() || isFlat()) return QRect();
    const QFontMetrics metrics(font());
    return QRect(8, 0, metrics.horizontalAdvance(title()) + 4,
                 metrics.ascent() + metrics.descent());
}

void GroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect caption = CaptionRect();
    if (!isFlat()) {
        // An etched frame whose top line runs through the caption's middle.
        const int top = caption.isEmpty() ? 0 : caption.height() / 2;
        const QRect frame = rect().adjusted(0, top, -1, -1);
        const QColor face = palette().color(QPalette::Window);
        painter.setPen(face.darker(150));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.setPen(face.lighter(150));
        painter.drawRect(frame.adjusted(1, 1, 0, 0));
    }
    if (caption.isEmpty()) return;
    // The caption breaks the line: the box's colour behind its letters.
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignTop, title());
}

}  // namespace platform
