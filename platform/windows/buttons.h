// Buttons: the push button, the check box and the group of radio buttons.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <vector>

#include "platform/windows/events.h"

namespace platform {

// A push button. A focused button is pressed by Enter as well as Space.
class Button : public QPushButton {
public:
    Button(QWidget* parent, const std::string& caption, int left, int top, int width, int height);
    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // The window's default button: Enter presses it wherever the focus is.
    void SetDefault(bool on);
    Event OnClick;
};

// A check box. Like the original platform, a change of its state by the
// program raises OnClick just as a click does.
class CheckBox : public QCheckBox {
public:
    CheckBox(QWidget* parent, const std::string& caption, int left, int top, int width, int height);
    void SetCaption(const std::string& caption);
    std::string Caption() const;
    bool Checked() const { return isChecked(); }
    // Runs OnClick (outside Guarded: an error reaches the caller) when the
    // state changes.
    void SetChecked(bool checked);
    // Changes the state without raising OnClick, for the program that only
    // shows a stored value.
    void SetCheckedWithoutClick(bool checked);
    Event OnClick;
};

// A captioned box of radio buttons, one per item, stacked from the top.
class RadioGroup : public QGroupBox {
public:
    RadioGroup(QWidget* parent, const std::string& caption, int left, int top, int width,
               int height);
    void SetItems(const std::vector<std::string>& items);
    std::vector<std::string> Items() const;
    int ItemIndex() const;  // -1 when none is chosen
    // Runs OnClick (outside Guarded) when the choice changes.
    void SetItemIndex(int index);
    void SetFontColor(const QColor& colour);
    void SetFont(const QFont& font);
    Event OnClick;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    std::vector<QRadioButton*> buttons_;
    QColor font_colour_;
    bool has_font_colour_ = false;
};

}  // namespace platform
