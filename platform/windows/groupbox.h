// A captioned frame.
#pragma once

#include <QGroupBox>
#include <QRect>
#include <string>

namespace platform {

// A captioned frame. The caption sits on the frame's top line, near its left
// end, as the windows were laid out for; a flat box draws only that caption.
class GroupBox : public QGroupBox {
public:
    GroupBox(QWidget* parent, const std::string& caption, int left, int top, int width, int height);
    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // Where the caption's letters lie, in the box's own frame (empty without
    // a caption, and for a flat box, which draws no caption).
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
