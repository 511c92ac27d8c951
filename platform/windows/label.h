// A text label.
#pragma once

#include <QColor>
#include <QLabel>
#include <string>

#include "platform/windows/events.h"

namespace platform {

// A text label. Plain text only; a text wider than a fixed-size label is cut
// off at its edge, without dots. A width of 0 sizes the label to its text.
class Label : public QLabel {
public:
    Label(QWidget* parent, const std::string& caption, int left, int top, int width = 0,
          int height = 0);
    void SetCaption(const std::string& caption);
    std::string Caption() const;
    void SetAutoSize(bool on);
    bool AutoSize() const { return auto_size_; }
    void SetWordWrap(bool on) { setWordWrap(on); }
    // A transparent label lets what lies behind it show; otherwise it fills
    // its area with its colour.
    void SetTransparent(bool on);
    void SetColor(const QColor& colour);
    Event OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A label that sizes itself to its text does so again for a new font.
    void changeEvent(QEvent* event) override;

private:
    bool auto_size_ = false;
    bool pressed_ = false;
};

}  // namespace platform
