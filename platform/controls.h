// Windows and the controls placed on them. Every window of the programs derives
// from Form; the controls are thin Qt widgets with the behaviour the programs
// rely on. Texts are Windows-1252 bytes; events are declared as events.h
// says: plain callbacks (OnClick, ...) run inside Guarded when a person causes
// them, and run directly when the program's own code causes them (an error
// then goes to the caller's handler).
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/keys.h"

namespace platform {

// --- Windows --------------------------------------------------------------------

enum class BorderStyle {
    Dialog,           // fixed size, title and close box
    DialogNoSysMenu,  // fixed size, title, no close box or system menu
    Single,           // fixed size, minimise and close boxes
    Sizeable,         // an ordinary resizable window
    ToolWindow,       // fixed size, small title, close box
    None,             // no frame at all
};

// The buttons a window's title bar may carry, as its layout lists them. The
// border style decides which of them are shown, as on the original platform:
// a dialog border or a tool window never shows minimise or maximise, and a
// window without its system menu shows no button at all.
enum BorderIcon : unsigned {
    kSystemMenu = 1,  // the window menu and the close box
    kMinimize = 2,
    kMaximize = 4,
};
using BorderIcons = unsigned;

// The window flags a border style and set of icons come to: what a window
// manager reads to decorate the window (the Motif hints and the allowed
// actions follow from them). Used by every Form.
Qt::WindowFlags WindowFlagsFor(BorderStyle border, BorderIcons icons);
// The icons a border style has unless the window gives its own.
BorderIcons DefaultBorderIcons(BorderStyle border);

enum class WindowPosition {
    Designed,        // where SetLeftTop put it
    CenterScreen,    // centred on the screen when first shown
    CenterMainForm,  // centred over the main window when first shown
};

// The base of every window. Created hidden. The handlers below are for the
// window to override; the base runs each inside Guarded.
class Form : public QWidget {
public:
    Form(const std::string& caption, int client_width, int client_height,
         BorderStyle border = BorderStyle::Dialog, const QColor& colour = QColor(236, 233, 216),
         WindowPosition position = WindowPosition::CenterScreen);
    ~Form() override;

    // Shows the window in front and gives it the focus, unless it takes none.
    void Show();
    void Hide();
    // A window that takes no input is shown without being activated and is
    // never given the keyboard focus, by the program or a window manager.
    // Set before the window is first shown.
    void SetTakesNoFocus();
    bool TakesNoFocus() const { return testAttribute(Qt::WA_ShowWithoutActivating); }
    // Closes the window as its close box would: FormClose runs, the window
    // hides; closing the main window ends the program.
    void Close();
    bool Visible() const { return isVisible(); }
    // A disabled window takes no input: its controls are disabled with it.
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool Enabled() const { return isEnabled(); }

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    void SetColor(const QColor& colour);
    QColor Color() const { return colour_; }
    void SetClientSize(int width, int height);
    void SetLeftTop(int left, int top);
    void SetPosition(WindowPosition position) { position_ = position; }
    void SetIcon(const QIcon& icon) { setWindowIcon(icon); }
    // The title bar's buttons, when they differ from the border style's
    // defaults. Set before the window is first shown.
    void SetBorderIcons(BorderIcons icons);
    BorderIcons BorderIconsShown() const { return icons_; }
    // Drawing is always double-buffered here; the flag is kept for the window
    // code that sets it.
    void SetDoubleBuffered(bool on) { double_buffered_ = on; }
    bool DoubleBuffered() const { return double_buffered_; }
    // With KeyPreview the window sees every key before the control that has
    // the focus; setting the key (or character) to 0 keeps it from the control.
    void SetKeyPreview(bool on);
    bool KeyPreview() const { return key_preview_; }

    // The button that Enter presses when the control with the focus does not
    // take Enter itself (set by Button::SetDefault).
    void SetDefaultButton(QPushButton* button) { default_button_ = button; }
    QPushButton* DefaultButton() const { return default_button_; }

    // The window's canvas: a bitmap of its client area, filled with the
    // window's colour when first used, that the window shows under its
    // controls. Drawing on it keeps what it drew until it draws there again.
    // Inside FormPaint the drawing is shown when FormPaint returns; elsewhere
    // call CanvasChanged() after drawing.
    QImage& Canvas();
    void CanvasChanged();

protected:
    virtual void FormShow() {}
    virtual void FormHide() {}
    virtual void FormClose() {}
    virtual void FormActivate() {}
    // key is a virtual-key code; a handler sets it to 0 to swallow the key.
    virtual void FormKeyDown(int& key, Shift shift) {
        (void)key;
        (void)shift;
    }
    // key is the typed Windows-1252 character; 0 swallows it.
    virtual void FormKeyPress(char& key) { (void)key; }
    // Every repaint of the window, before its canvas is shown.
    virtual void FormPaint() {}
    // The mouse on the window itself (not on a control), at (x, y) of its
    // client area. Moves are reported whether or not a button is held.
    virtual void FormMouseDown(MouseButton button, Shift shift, int x, int y) {
        (void)button, (void)shift, (void)x, (void)y;
    }
    virtual void FormMouseUp(MouseButton button, Shift shift, int x, int y) {
        (void)button, (void)shift, (void)x, (void)y;
    }
    virtual void FormMouseMove(Shift shift, int x, int y) { (void)shift, (void)x, (void)y; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the key handlers for a key press that receiver got; false when
    // they swallowed it.
    bool HandleKeyDown(QKeyEvent* event, QPointer<QWidget> receiver);
    void PlaceOnFirstShow();

    QColor colour_;
    WindowPosition position_;
    BorderStyle border_;
    BorderIcons icons_;
    bool double_buffered_ = false;
    bool key_preview_ = false;
    bool placed_ = false;
    bool resending_ = false;
    QPushButton* default_button_ = nullptr;
    QImage canvas_;  // null until first used
    bool painting_ = false;
};

// --- Controls -----------------------------------------------------------------
// Each control is placed with its left, top, width and height in the client area
// of its parent, as the window layouts give them.

// Colours shared by every control: the text colour and the background colour
// (the background is filled only once it is set).
void SetFontColor(QWidget& control, const QColor& colour);
void SetBackgroundColor(QWidget& control, const QColor& colour);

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

// A list of text items. None of the changes by the program raises OnClick.
class ListBox : public QListWidget {
public:
    ListBox(QWidget* parent, int left, int top, int width, int height);
    void Clear();
    void Add(const std::string& item);  // in its sorted place when Sorted
    // Puts item at index 0..Count() (also in a sorted list); ListIndexError
    // otherwise. The chosen item stays chosen.
    void Insert(int index, const std::string& item);
    // Removes the item at index; ListIndexError outside 0..Count()-1. Removing
    // the chosen item leaves none chosen.
    void Delete(int index);
    // Replaces the text at index (it keeps its place, also in a sorted list);
    // ListIndexError outside 0..Count()-1.
    void SetItem(int index, const std::string& item);
    // The first item equal to text, letters compared without case; -1 if none.
    int IndexOf(const std::string& text) const;
    void SetItems(const std::vector<std::string>& items);
    std::vector<std::string> Items() const;
    int Count() const { return count(); }
    std::string Item(int index) const;  // ListIndexError outside 0..Count()-1
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);  // -1 clears the selection; no OnClick
    // Keeps the items in alphabetical order, letters compared without case.
    void SetSorted(bool on);
    bool Sorted() const { return sorted_; }
    void SetItemHeight(int height);
    // Items run down the first column and on into the next ones.
    void SetColumns(int columns);
    void SetBorder(bool on) { setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame); }
    // A click on an item (also on the one already chosen) or a change of the
    // chosen item by keys; never the list taking the focus, which chooses
    // nothing.
    Event OnClick;
    // A double-click anywhere in the list; its first click has raised OnClick.
    Event OnDblClick;
    KeyDownEvent OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void ApplyItemSize(QListWidgetItem* item) const;
    void ApplyColumns();
    bool sorted_ = false;
    bool setting_ = false;
    int item_height_ = 0;
    int columns_ = 0;
};

// A multi-line text box; its lines are the lines of the text (long lines that
// wrap on screen stay one line). A text that ends with a line break has no
// empty line after it: typed "a", Enter, "b", Enter is the two lines a and b.
class Memo : public QPlainTextEdit {
public:
    Memo(QWidget* parent, int left, int top, int width, int height);
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    int LineCount() const;
    std::string Line(int index) const;                 // ListIndexError outside 0..LineCount()-1
    void SetLine(int index, const std::string& line);  // the same range
    void AddLine(const std::string& line);
    // Many lines added as one change: one OnChange, one layout.
    void AddLines(const std::vector<std::string>& lines);
    void Clear();
    // The lines, each ended by CR LF.
    std::string Text() const;
    void SetText(const std::string& text);
    void SetReadOnly(bool on) { setReadOnly(on); }
    void SetBorder(bool on) { setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame); }
    void SetWordWrap(bool on);
    // A change of the text, typed (inside Guarded) or by the program (directly).
    Event OnChange;

private:
    // Replaces the whole text as the program does: one OnChange when it changed.
    void ReplaceText(const QString& text);
    bool setting_ = false;
};

// A grid of text cells addressed column first, as Cell(col, row). The first
// FixedRows rows are headings that stay in view (one fixed row at most).
class StringGrid : public QTableWidget {
public:
    StringGrid(QWidget* parent, int left, int top, int width, int height);
    void SetColCount(int count);
    int ColCount() const { return columnCount(); }
    void SetRowCount(int count);  // fixed rows included
    int RowCount() const;
    void SetFixedRows(int count);  // 0 or 1
    int FixedRows() const { return fixed_rows_; }
    void SetCell(int col, int row, const std::string& text);
    std::string Cell(int col, int row) const;
    void SetColWidth(int col, int width) { setColumnWidth(col, width); }
    void SetDefaultRowHeight(int height);
    void SetColors(const QColor& cells, const QColor& fixed_cells, const QColor& text);
    KeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableWidgetItem* ItemAt(int col, int row) const;
    int fixed_rows_ = 0;
};

class ProgressBar : public QProgressBar {
public:
    ProgressBar(QWidget* parent, int left, int top, int width, int height);
    void SetMin(int value) { setMinimum(value); }
    void SetMax(int value) { setMaximum(value); }
    void SetPosition(int value) { setValue(value); }
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Position() const { return value(); }
    // No text while the text is hidden, as a bar's is unless it is shown.
    // Qt works the text out at each step to learn whether the bar needs a
    // paint, which costs as much as the rest of the step.
    QString text() const override;
};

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

// A repeating timer; its event runs inside Guarded.
class Timer : public QObject {
public:
    explicit Timer(QObject* parent, int interval_ms = 1000, bool enabled = true);
    void SetInterval(int interval_ms);
    int Interval() const { return timer_.interval(); }
    void SetEnabled(bool enabled);
    bool Enabled() const { return timer_.isActive(); }
    Event OnTimer;

private:
    QTimer timer_;
};

// A popup menu item whose choice runs handler inside Guarded.
QAction* AddMenuItem(QMenu& menu, const std::string& caption, const Event& handler);

// A popup menu, shown when a control it is given to is clicked with the right
// mouse button (or the menu key pressed on it).
class PopupMenu : public QMenu {
public:
    explicit PopupMenu(QWidget* parent);
    // An item whose choice runs handler inside Guarded.
    QAction* AddItem(const std::string& caption, const Event& handler);
    // Shows the menu at (x, y) of control's client area, without waiting.
    void Popup(QWidget& control, int x, int y);
};
// Gives control its popup menu (nullptr: none).
void SetPopupMenu(QWidget& control, PopupMenu* menu);

}  // namespace platform
