/*
 * Push buttons, check boxes and radio groups that pass clicks on to an OnClick handler and convert
 * their text between the program's ANSI strings and Qt's. A click by the user runs OnClick inside
 * Guarded, so its exceptions are handled there. SetChecked and SetItemIndex call OnClick directly
 * when they change the state, so an exception from the handler reaches their caller. The radio
 * group keeps its buttons in item order and places them again whenever its items, size or font
 * change.
 */
#include "platform/windows/buttons.h"

#include <QEvent>
#include <algorithm>

#include "platform/core/text.h"
#include "platform/windows/application.h"
#include "platform/windows/controlcolors.h"
#include "platform/windows/form.h"

namespace platform {

Button::Button(QWidget* parent, const std::string& caption, int left, int top, int width,
               int height)
    : QPushButton(parent) {
    setGeometry(left, top, width, height);
    SetCaption(caption);
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) Guarded(OnClick);
    });
}

void Button::SetCaption(const std::string& caption) {
    setText(FromAnsi(caption));
}

std::string Button::Caption() const {
    return ToAnsi(text());
}

void Button::SetDefault(bool on) {
    setDefault(on);
    // Outside a Form only Qt's own default flag is set.
    if (auto* form = dynamic_cast<Form*>(window())) {
        if (on) {
            // The form's record is cleared only if it names this button, so switching one button
            // off leaves another's default role in place.
            form->SetDefaultButton(this);
        } else if (form->DefaultButton() == this) {
            form->SetDefaultButton(nullptr);
        }
    }
}

// --- CheckBox -------------------------------------------------------------------

CheckBox::CheckBox(QWidget* parent, const std::string& caption, int left, int top, int width,
                   int height)
    : QCheckBox(parent) {
    setGeometry(left, top, width, height);
    SetCaption(caption);
    connect(this, &QCheckBox::clicked, this, [this] {
        if (OnClick) Guarded(OnClick);
    });
}

void CheckBox::SetCaption(const std::string& caption) {
    setText(FromAnsi(caption));
}

std::string CheckBox::Caption() const {
    return ToAnsi(text());
}

void CheckBox::SetChecked(bool checked) {
    if (checked == isChecked()) return;
    setChecked(checked);
    // Qt emits clicked for user clicks but not for setChecked, so the handler is called here, once
    // per real change.
    if (OnClick) OnClick();
}

void CheckBox::SetCheckedWithoutClick(bool checked) {
    setChecked(checked);
}

// --- RadioGroup -----------------------------------------------------------------

RadioGroup::RadioGroup(QWidget* parent, const std::string& caption, int left, int top, int width,
                       int height)
    : QGroupBox(FromAnsi(caption), parent) {
    setGeometry(left, top, width, height);
}

// Replaces all items. The new buttons start unchecked, so ItemIndex() is -1 afterwards, and
// OnClick is not called.
void RadioGroup::SetItems(const std::vector<std::string>& items) {
    for (QRadioButton* b : buttons_) delete b;
    buttons_.clear();
    for (const std::string& item : items) {
        auto* b = new QRadioButton(FromAnsi(item), this);
        b->setAutoExclusive(true);
        // A colour set before the items existed is applied to each new button.
        if (has_font_colour_) platform::SetFontColor(*b, font_colour_);
        connect(b, &QRadioButton::clicked, this, [this] {
            if (OnClick) Guarded(OnClick);
        });
        // Qt leaves a child added to an already visible parent hidden until it is shown.
        b->show();
        buttons_.push_back(b);
    }
    LayOut();
}

std::vector<std::string> RadioGroup::Items() const {
    std::vector<std::string> items;
    for (const QRadioButton* b : buttons_) items.push_back(ToAnsi(b->text()));
    return items;
}

int RadioGroup::ItemIndex() const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->isChecked()) return static_cast<int>(i);
    }
    return -1;
}

void RadioGroup::SetItemIndex(int index) {
    // Any index outside the items chooses none.
    if (index < 0 || index >= static_cast<int>(buttons_.size())) index = -1;
    // Choosing the current item again does not raise OnClick; with three items and none chosen,
    // index 7 becomes -1 and also ends here.
    if (index == ItemIndex()) return;
    if (index >= 0) {
        // Auto-exclusive siblings under one parent uncheck each other, so the previous choice
        // clears itself.
        buttons_[static_cast<size_t>(index)]->setChecked(true);
    } else {
        // Exclusive buttons cannot all be unchecked one by one.
        for (QRadioButton* b : buttons_) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    }
    if (OnClick) OnClick();
}

void RadioGroup::SetFontColor(const QColor& colour) {
    font_colour_ = colour;
    has_font_colour_ = true;
    platform::SetFontColor(*this, colour);
    for (QRadioButton* b : buttons_) platform::SetFontColor(*b, colour);
}

void RadioGroup::SetFont(const QFont& font) {
    setFont(font);
    LayOut();
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    LayOut();
}

void RadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    // The items start below the caption, as tall as the font makes it.
    if (event->type() == QEvent::FontChange) LayOut();
}

void RadioGroup::LayOut() {
    if (buttons_.empty()) return;
    // Items share the room below the caption evenly, as the original did.
    const int top = fontMetrics().height();
    const int room = std::max(1, height() - top - 4);
    const int n = static_cast<int>(buttons_.size());
    // With height 100, a 16-pixel font and four items, room is 80 and each is 20, giving tops at
    // 16, 36, 56 and 76. A division remainder stays empty at the bottom.
    const int each = room / n;
    for (int i = 0; i < n; ++i) {
        buttons_[static_cast<size_t>(i)]->setGeometry(8, top + i * each, width() - 12,
                                                      std::max(each, 1));
    }
}

}  // namespace platform
