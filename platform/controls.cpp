#include "platform/controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>

#include "platform/application.h"
#include "platform/text.h"

namespace platform {

// --- Form -----------------------------------------------------------------------

namespace {

Qt::WindowFlags FlagsOf(BorderStyle border) {
    const Qt::WindowFlags framed = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (border) {
        case BorderStyle::Dialog:
            return framed | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        case BorderStyle::DialogNoSysMenu:
            return framed | Qt::WindowMinimizeButtonHint;
        case BorderStyle::Single:
            return framed | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint;
        case BorderStyle::Sizeable:
            return Qt::Window;
        case BorderStyle::ToolWindow:
            return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint;
        case BorderStyle::None:
            return Qt::Window | Qt::FramelessWindowHint;
    }
    return Qt::Window;
}

}  // namespace

Form::Form(const std::string& caption, int client_width, int client_height, BorderStyle border,
           const QColor& colour, Position position)
    : QWidget(nullptr, FlagsOf(border)), position_(position), border_(border) {
    // The program ends only when its main window closes, never because some
    // other window was the last one open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Closing the main window ends the program after FormClose has run.
    setProperty("platformHandlesOwnClose", true);
    SetCaption(caption);
    SetColor(colour);
    SetClientSize(client_width, client_height);
}

Form::~Form() {
    if (key_preview_ && qApp) qApp->removeEventFilter(this);
}

void Form::Show() {
    show();
    raise();
    activateWindow();
}

void Form::Hide() {
    hide();
}

void Form::Close() {
    close();
}

void Form::SetCaption(const std::string& caption) {
    setWindowTitle(FromAnsi(caption));
}

std::string Form::Caption() const {
    return ToAnsi(windowTitle());
}

void Form::SetColor(const QColor& colour) {
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    setAutoFillBackground(true);
}

void Form::SetClientSize(int width, int height) {
    if (border_ == BorderStyle::Sizeable) {
        resize(width, height);
    } else {
        setFixedSize(width, height);
    }
}

void Form::SetLeftTop(int left, int top) {
    position_ = Position::Designed;
    move(left, top);
}

void Form::SetKeyPreview(bool on) {
    if (on == key_preview_ || !qApp) return;
    key_preview_ = on;
    if (on) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

void Form::PlaceOnFirstShow() {
    if (placed_) return;
    placed_ = true;
    QRect area;
    if (position_ == Position::CenterMainForm && MainWindow() && MainWindow() != this) {
        area = MainWindow()->frameGeometry();
    } else if (position_ != Position::Designed) {
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            area = s->availableGeometry();
        }
    }
    if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    PlaceOnFirstShow();
    Guarded([this] { FormShow(); });
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    Guarded([this] { FormHide(); });
}

void Form::closeEvent(QCloseEvent* event) {
    Guarded([this] { FormClose(); });
    event->accept();
    if (MainWindow() == this) Terminate();
}

bool Form::HandleKeyDown(QKeyEvent* event) {
    int key = VirtualKey(*event);
    if (key != 0) {
        const Shift shift = ShiftOf(*event);
        Guarded([&] { FormKeyDown(key, shift); });
        if (key == 0) return false;
    }
    const char typed = TypedChar(*event);
    if (typed != 0) {
        char ch = typed;
        Guarded([&] { FormKeyPress(ch); });
        if (ch == 0) return false;
        if (ch != typed && preview_receiver_ && preview_receiver_ != this) {
            // The handler changed the character: the control gets the new one.
            QKeyEvent changed(QEvent::KeyPress, event->key(), event->modifiers(),
                              FromAnsi(std::string(1, ch)));
            resending_ = true;
            QCoreApplication::sendEvent(preview_receiver_, &changed);
            resending_ = false;
            return false;
        }
    }
    return true;
}

void Form::keyPressEvent(QKeyEvent* event) {
    // With KeyPreview the handlers already ran before the control saw the key.
    if (!key_preview_ && !HandleKeyDown(event)) {
        event->accept();
        return;
    }
    const int key = VirtualKey(*event);
    if (key == vk::Return && default_button_ && default_button_->isVisible() &&
        default_button_->isEnabled()) {
        event->accept();
        default_button_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Guarded([this] { FormActivate(); });
    return QWidget::event(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || resending_ || !watched->isWidgetType()) {
        return QWidget::eventFilter(watched, event);
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this || !isEnabled()) return false;
    // A key that a control ignored goes on to its parent: already previewed.
    const bool handed_on =
        event == preview_event_ && preview_receiver_ && widget == preview_receiver_->parentWidget();
    preview_event_ = event;
    preview_receiver_ = widget;
    if (handed_on) return false;
    return !HandleKeyDown(static_cast<QKeyEvent*>(event));
}

}  // namespace platform
