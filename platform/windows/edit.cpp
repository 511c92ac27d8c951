#include "platform/windows/edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <map>
#include <optional>

#include "platform/core/text.h"
#include "platform/windows/application.h"
#include "platform/windows/controlcolors.h"
#include "platform/windows/controlkeys.h"

namespace platform {

namespace {

// The mask character of a password box comes from the style.
class PasswordStyle : public QProxyStyle {
public:
    explicit PasswordStyle(QChar mask) : mask_(mask) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return mask_.unicode();
        // Shown at once, never the last typed letter in the clear.
        if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    QChar mask_;
};

QStyle* PasswordStyleFor(char c) {
    // One style per mask character, alive as long as the application.
    static std::map<char, QStyle*> styles;
    QStyle*& style = styles[c];
    if (!style) {
        style = new PasswordStyle(FromAnsi(std::string(1, c)).at(0));
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

Edit::Edit(QWidget* parent, int left, int top, int width, int height) : QLineEdit(parent) {
    setGeometry(left, top, width, height);
    KeepSystemFrame(*this);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!setting_ && OnChange) Guarded(OnChange);
    });
}

void Edit::SetText(const std::string& text) {
    const QString q = FromAnsi(text);
    if (q == this->text()) return;
    // A change by the program runs OnChange once the edit holds the new
    // text, outside Guarded, so an error reaches the caller (as SetChecked).
    setting_ = true;
    setText(q);
    setting_ = false;
    if (OnChange) OnChange();
}

std::string Edit::Text() const {
    return ToAnsi(text());
}

void Edit::SetPasswordChar(char c) {
    password_char_ = c;
    if (c == 0) {
        setEchoMode(QLineEdit::Normal);
        setStyle(QApplication::style());
        return;
    }
    setStyle(PasswordStyleFor(c));
    setEchoMode(QLineEdit::Password);
}

void Edit::SetMaxLength(int length) {
    setMaxLength(length <= 0 ? 32767 : length);
}

void Edit::keyPressEvent(QKeyEvent* event) {
    if (!RunKeyDown(OnKeyDown, event)) {
        event->accept();
        return;
    }
    std::optional<QKeyEvent> replaced;
    if (!RunKeyPress(OnKeyPress, event, replaced)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(replaced ? &*replaced : event);
    if (replaced) event->setAccepted(replaced->isAccepted());
}

LabeledEdit::LabeledEdit(QWidget* parent, const std::string& caption, int left, int top, int width,
                         int height)
    : Edit(parent, left, top, width, height), label_(new Label(parent, caption, left, top)) {
    label_->installEventFilter(this);
    PlaceLabel();
}

void LabeledEdit::SetLabelPosition(LabelPosition position) {
    position_ = position;
    PlaceLabel();
}

bool LabeledEdit::eventFilter(QObject* watched, QEvent* event) {
    // Only these two events reach here from a whole caption; the test of the
    // event comes first, as a caption being destroyed is no Label any more.
    const QEvent::Type type = event->type();
    if (type != QEvent::Resize && type != QEvent::FontChange) {
        return Edit::eventFilter(watched, event);
    }
    if (!label_ || watched != static_cast<QObject*>(label_.data())) {
        return Edit::eventFilter(watched, event);
    }
    if (type == QEvent::Resize) PlaceLabel();
    if (type == QEvent::FontChange) {
        // The caption takes its new size before it is placed again (a hidden
        // caption hears of its new size only once shown).
        if (label_->AutoSize()) label_->adjustSize();
        PlaceLabel();
    }
    return Edit::eventFilter(watched, event);
}

LabeledEdit::~LabeledEdit() {
    // An edit deleted on its own takes its caption with it; when the parent
    // goes, the parent frees the label (before or after the edit).
    if (label_) label_->removeEventFilter(this);
    delete label_.data();
}

void LabeledEdit::PlaceLabel() {
    if (!label_) return;
    if (position_ == LabelPosition::Left) {
        label_->move(x() - label_->width() - 3, y() + (height() - label_->height()) / 2);
        return;
    }
    // The caption sits just above the box, flush with its left edge.
    label_->move(x(), y() - label_->height() - 3);
}

void LabeledEdit::moveEvent(QMoveEvent* event) {
    Edit::moveEvent(event);
    PlaceLabel();
}

void LabeledEdit::showEvent(QShowEvent* event) {
    Edit::showEvent(event);
    if (label_) label_->show();
}

void LabeledEdit::hideEvent(QHideEvent* event) {
    Edit::hideEvent(event);
    if (!event->spontaneous() && label_) label_->hide();
}

}  // namespace platform
