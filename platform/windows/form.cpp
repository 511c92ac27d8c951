#include "platform/windows/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

#include "platform/core/text.h"
#include "platform/windows/application.h"

namespace platform {

namespace {

// Whether this window system stacks its windows at all. The offscreen and
// minimal platforms draw into memory: a raise there changes nothing and
// writes a warning to the standard error, each time a window is shown.
bool WindowsStack() {
    static const bool stacks = [] {
        const QString name = QGuiApplication::platformName();
        return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
    }();
    return stacks;
}

}  // namespace

BorderIcons DefaultBorderIcons(BorderStyle border) {
    switch (border) {
        case BorderStyle::DialogNoSysMenu:
        case BorderStyle::None: return 0;
        case BorderStyle::Single: return kSystemMenu | kMinimize;
        case BorderStyle::Sizeable: return kSystemMenu | kMinimize | kMaximize;
        case BorderStyle::Dialog:
        case BorderStyle::ToolWindow: return kSystemMenu;
    }
    return kSystemMenu;
}

Qt::WindowFlags WindowFlagsFor(BorderStyle border, BorderIcons icons) {
    if (border == BorderStyle::None) return Qt::Window | Qt::FramelessWindowHint;
    // A customised title bar carries exactly the buttons named here; any
    // button brings Qt's system-menu hint with it, so a window without its
    // system menu asks for none.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags |= border == BorderStyle::ToolWindow ? Qt::Tool : Qt::Window;
    const bool buttons = (icons & kSystemMenu) && border != BorderStyle::DialogNoSysMenu;
    if (!buttons) return flags;
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Only a single or resizable border shows minimise and maximise.
    if (border == BorderStyle::Single || border == BorderStyle::Sizeable) {
        if (icons & kMinimize) flags |= Qt::WindowMinimizeButtonHint;
        if (icons & kMaximize) flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

Form::Form(const std::string& caption, int client_width, int client_height, BorderStyle border,
           const QColor& colour, WindowPosition position)
    : QWidget(nullptr, WindowFlagsFor(border, DefaultBorderIcons(border))),
      position_(position),
      border_(border),
      icons_(DefaultBorderIcons(border)) {
    // The program ends only when its main window closes, never because some
    // other window was the last one open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Closing the main window ends the program after FormClose has run.
    setProperty("platformHandlesOwnClose", true);
    SetCaption(caption);
    SetColor(colour);
    SetClientSize(client_width, client_height);
    // Mouse moves reach FormMouseMove with no button held, too.
    setMouseTracking(true);
}

Form::~Form() {
    if (key_preview_ && qApp) qApp->removeEventFilter(this);
}

void Form::Show() {
    show();
    if (WindowsStack()) raise();
    if (!TakesNoFocus()) activateWindow();
}

void Form::SetBorderIcons(BorderIcons icons) {
    icons_ = icons;
    // The flags of a window that takes no focus stay with it.
    const Qt::WindowFlags keep = windowFlags() & Qt::WindowDoesNotAcceptFocus;
    setWindowFlags(WindowFlagsFor(border_, icons) | keep);
}

void Form::SetTakesNoFocus() {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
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
    position_ = WindowPosition::Designed;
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
    if (position_ == WindowPosition::CenterMainForm && MainWindow() && MainWindow() != this) {
        area = MainWindow()->frameGeometry();
    } else if (position_ != WindowPosition::Designed) {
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

bool Form::HandleKeyDown(QKeyEvent* event, QPointer<QWidget> receiver) {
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
        if (ch != typed && receiver && receiver != this) {
            // The handler changed the character: the control gets the new one.
            // (A handler that waited may have let other keys through; this
            // key's own receiver is the one that gets it.)
            QKeyEvent changed(QEvent::KeyPress, event->key(), event->modifiers(),
                              FromAnsi(std::string(1, ch)));
            const bool was_resending = resending_;
            resending_ = true;
            QCoreApplication::sendEvent(receiver.data(), &changed);
            resending_ = was_resending;
            return false;
        }
    }
    return true;
}

void Form::keyPressEvent(QKeyEvent* event) {
    // With KeyPreview the handlers already ran before the control saw the key.
    if (!key_preview_ && !HandleKeyDown(event, this)) {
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

QImage& Form::Canvas() {
    const QSize want = size().expandedTo(QSize(1, 1));
    if (canvas_.isNull() || canvas_.width() < want.width() || canvas_.height() < want.height()) {
        // A window that grows keeps what was drawn; the new part has its colour.
        QImage grown(want.expandedTo(canvas_.size()), QImage::Format_RGB32);
        grown.fill(colour_);
        if (!canvas_.isNull()) {
            QPainter painter(&grown);
            painter.drawImage(0, 0, canvas_);
        }
        canvas_ = std::move(grown);
    }
    return canvas_;
}

void Form::CanvasChanged() {
    // Inside FormPaint the canvas is shown as soon as it returns; asking for
    // another repaint there would repaint without end.
    if (!painting_) update();
}

void Form::paintEvent(QPaintEvent* event) {
    painting_ = true;
    Guarded([this] { FormPaint(); });
    painting_ = false;
    if (canvas_.isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!canvas_.isNull()) Canvas();
}

void Form::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Guarded([&] { FormMouseDown(MouseButtonOf(*event), ShiftOf(*event), at.x(), at.y()); });
    QWidget::mousePressEvent(event);
}

void Form::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Guarded([&] { FormMouseUp(MouseButtonOf(*event), ShiftOf(*event), at.x(), at.y()); });
    QWidget::mouseReleaseEvent(event);
}

void Form::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Guarded([&] { FormMouseMove(ShiftOf(*event), at.x(), at.y()); });
    QWidget::mouseMoveEvent(event);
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
    // Keys go to the control with the focus; one it ignored goes on to its
    // parents. A key reaching a parent of the focused control was therefore
    // previewed already, when the control got it.
    const QWidget* focus = focusWidget();
    if (focus && focus != widget && widget->isAncestorOf(focus)) return false;
    return !HandleKeyDown(static_cast<QKeyEvent*>(event), widget);
}

}  // namespace platform
