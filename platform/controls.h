// Windows and the controls placed on them. Every window of the programs derives
// from Form; the controls are thin Qt widgets with the behaviour the programs
// rely on. Texts are Windows-1252 bytes; events are plain callbacks (OnClick,
// ...) run inside Guarded when a person causes them, and run directly when the
// program's own code causes them (an error then goes to the caller's handler).
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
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
#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace platform {

using Event = std::function<void()>;

// --- Windows --------------------------------------------------------------------

enum class BorderStyle {
    Dialog,           // fixed size, title and close box
    DialogNoSysMenu,  // fixed size, title, no close box or system menu
    Single,           // fixed size, minimise and close boxes
    Sizeable,         // an ordinary resizable window
    ToolWindow,       // fixed size, small title, close box
    None,             // no frame at all
};

enum class Position {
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
         Position position = Position::CenterScreen);
    ~Form() override;

    void Show();
    void Hide();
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
    void SetPosition(Position position) { position_ = position; }
    void SetIcon(const QIcon& icon) { setWindowIcon(icon); }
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

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Runs the key handlers for a key press; false when they swallowed it.
    bool HandleKeyDown(QKeyEvent* event);
    void PlaceOnFirstShow();

    QColor colour_;
    Position position_;
    BorderStyle border_;
    bool double_buffered_ = false;
    bool key_preview_ = false;
    bool placed_ = false;
    bool resending_ = false;
    // The key event being previewed and the widget it last reached, so that a
    // key handed on from a control to its parents is previewed once only.
    const QEvent* preview_event_ = nullptr;
    QPointer<QWidget> preview_receiver_;
    QPushButton* default_button_ = nullptr;
};

}  // namespace platform
