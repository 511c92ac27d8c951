// One-line edit boxes: the plain box and the box with its caption beside it.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <string>

#include "platform/windows/events.h"
#include "platform/windows/label.h"

namespace platform {

// A one-line edit box.
class Edit : public QLineEdit {
public:
    Edit(QWidget* parent, int left, int top, int width, int height);
    void SetText(const std::string& text);
    std::string Text() const;
    // 0 shows the text; any other Windows-1252 character masks every letter.
    void SetPasswordChar(char c);
    char PasswordChar() const { return password_char_; }
    // The most characters a person can type; 0 for no limit.
    void SetMaxLength(int length);
    void SetBorder(bool on) { setFrame(on); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    // A typed character (Enter is 13); the handler may set it to 0 to drop it.
    KeyPressEvent OnKeyPress;
    // key is a virtual-key code; 0 drops the key.
    KeyDownEvent OnKeyDown;
    // A change of the text, typed (inside Guarded) or by SetText (directly).
    Event OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    char password_char_ = 0;
    bool setting_ = false;
};

// An edit box with its caption label beside it: just above it, or on its
// left with the caption's middle level with the box's.
class LabeledEdit : public Edit {
public:
    enum class LabelPosition { Above, Left };
    LabeledEdit(QWidget* parent, const std::string& caption, int left, int top, int width,
                int height);
    ~LabeledEdit() override;
    Label& EditLabel() { return *label_; }
    void SetLabelPosition(LabelPosition position);

protected:
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The caption keeps its place when its size changes (a new font).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceLabel();
    LabelPosition position_ = LabelPosition::Above;
    // A child of the parent like every other control, so the parent frees it
    // whatever the order of its children (raise and lower change that order).
    QPointer<Label> label_;
};

}  // namespace platform
