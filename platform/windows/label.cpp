/*
 * A plain-text label that refits itself to its caption and font while auto_size_ is on, and
 * reports a left click through OnClick.
 */
#include "platform/windows/label.h"

#include <QMouseEvent>

#include "platform/core/text.h"
#include "platform/windows/application.h"
#include "platform/windows/controlcolors.h"

namespace platform {

Label::Label(QWidget* parent, const std::string& caption, int left, int top, int width, int height)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setGeometry(left, top, width, height);
    // Must be set before SetCaption, which reads it to decide whether to fit the label to the
    // text.
    auto_size_ = width <= 0;
    SetCaption(caption);
}

void Label::SetCaption(const std::string& caption) {
    setText(FromAnsi(caption));
    if (auto_size_) adjustSize();
}

std::string Label::Caption() const {
    return ToAnsi(text());
}

void Label::SetAutoSize(bool on) {
    auto_size_ = on;
    if (on) adjustSize();
}

void Label::SetTransparent(bool on) {
    setAutoFillBackground(!on);
}

void Label::SetColor(const QColor& colour) {
    SetBackgroundColor(*this, colour);
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && auto_size_) adjustSize();
}

void Label::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs the left button pressed on the label and released inside it; dragging off
    // before the release cancels it. The handler runs last, after pressed_ is cleared and QLabel
    // has finished.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click && OnClick) Guarded(OnClick);
}

}  // namespace platform
