// Windows: the base every window of the programs derives from, the borders
// it may have and where it first shows.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "platform/windows/events.h"
#include "platform/windows/keys.h"

namespace platform {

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

}  // namespace platform
