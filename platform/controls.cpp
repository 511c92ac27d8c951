#include "platform/controls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <optional>

#include "platform/application.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace platform {

// --- Form -----------------------------------------------------------------------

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

// --- Controls -----------------------------------------------------------------

void SetFontColor(QWidget& control, const QColor& colour) {
    QPalette p = control.palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    control.setPalette(p);
}

namespace {

// Text boxes draw their sunken frame in the system's colours whatever the
// colour of their window or their own, so a black box on a black window
// still shows where it is.
bool HasSystemFrame(const QWidget& control) {
    return qobject_cast<const QLineEdit*>(&control) ||
           qobject_cast<const QPlainTextEdit*>(&control);
}

void KeepSystemFrame(QWidget& control) {
    QPalette p = control.palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    control.setPalette(p);
}

}  // namespace

void SetBackgroundColor(QWidget& control, const QColor& colour) {
    QPalette p = control.palette();
    if (!HasSystemFrame(control)) p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    control.setPalette(p);
    control.setAutoFillBackground(true);
}

// --- Label ----------------------------------------------------------------------

Label::Label(QWidget* parent, const std::string& caption, int left, int top, int width, int height)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setGeometry(left, top, width, height);
    auto_size_ = width <= 0;
    SetCaption(caption);
}

void Label::SetCaption(const std::string& caption) {
    setText(FromAnsi(caption));
    if (auto_size_) adjustSize();
}

std::string Label::Caption() const {
    return ToAnsi(text());
}

void Label::SetAutoSize(bool on) {
    auto_size_ = on;
    if (on) adjustSize();
}

void Label::SetTransparent(bool on) {
    setAutoFillBackground(!on);
}

void Label::SetColor(const QColor& colour) {
    SetBackgroundColor(*this, colour);
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && auto_size_) adjustSize();
}

void Label::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click && OnClick) Guarded(OnClick);
}

// --- Edit -----------------------------------------------------------------------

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

// Runs a key-press handler on the typed character of a key event; false when
// the handler dropped it. A changed character replaces the event's text.
bool RunKeyPress(const KeyPressEvent& handler, QKeyEvent* event,
                 std::optional<QKeyEvent>& replaced) {
    const char typed = TypedChar(*event);
    if (!handler || typed == 0) return true;
    char ch = typed;
    Guarded([&] { handler(ch); });
    if (ch == 0) return false;
    if (ch != typed) {
        replaced.emplace(QEvent::KeyPress, event->key(), event->modifiers(),
                         FromAnsi(std::string(1, ch)));
    }
    return true;
}

bool RunKeyDown(const KeyDownEvent& handler, QKeyEvent* event) {
    int key = VirtualKey(*event);
    if (!handler || key == 0) return true;
    const Shift shift = ShiftOf(*event);
    Guarded([&] { handler(key, shift); });
    return key != 0;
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

// --- Button ---------------------------------------------------------------------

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
    if (auto* form = dynamic_cast<Form*>(window())) {
        if (on) {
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

void RadioGroup::SetItems(const std::vector<std::string>& items) {
    for (QRadioButton* b : buttons_) delete b;
    buttons_.clear();
    for (const std::string& item : items) {
        auto* b = new QRadioButton(FromAnsi(item), this);
        b->setAutoExclusive(true);
        if (has_font_colour_) platform::SetFontColor(*b, font_colour_);
        connect(b, &QRadioButton::clicked, this, [this] {
            if (OnClick) Guarded(OnClick);
        });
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
    if (index == ItemIndex()) return;
    if (index >= 0) {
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
    const int each = room / n;
    for (int i = 0; i < n; ++i) {
        buttons_[static_cast<size_t>(i)]->setGeometry(8, top + i * each, width() - 12,
                                                      std::max(each, 1));
    }
}

// --- ListBox --------------------------------------------------------------------

ListBox::ListBox(QWidget* parent, int left, int top, int width, int height) : QListWidget(parent) {
    setGeometry(left, top, width, height);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!setting_ && OnClick) Guarded(OnClick);
    });
}

void ListBox::Clear() {
    setting_ = true;
    clear();
    setting_ = false;
}

void ListBox::ApplyItemSize(QListWidgetItem* item) const {
    if (item_height_ > 0) item->setSizeHint(QSize(0, item_height_));
}

void ListBox::Add(const std::string& text) {
    const QString q = FromAnsi(text);
    int row = count();
    if (sorted_) {
        // After the last item that is not greater, so equal items keep their order.
        int lo = 0, hi = count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (QString::compare(item(mid)->text(), q, Qt::CaseInsensitive) <= 0) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        row = lo;
    }
    auto* it = new QListWidgetItem(q);
    ApplyItemSize(it);
    setting_ = true;
    insertItem(row, it);
    setting_ = false;
}

void ListBox::Insert(int index, const std::string& text) {
    if (index < 0 || index > count()) throw ListIndexError(index);
    auto* it = new QListWidgetItem(FromAnsi(text));
    ApplyItemSize(it);
    setting_ = true;
    insertItem(index, it);
    setting_ = false;
}

void ListBox::Delete(int index) {
    if (index < 0 || index >= count()) throw ListIndexError(index);
    const bool chosen = index == currentRow();
    setting_ = true;
    delete takeItem(index);
    // Qt would choose the next item; the list box chooses none.
    if (chosen) {
        setCurrentRow(-1);
        clearSelection();
    }
    setting_ = false;
}

void ListBox::SetItem(int index, const std::string& text) {
    if (index < 0 || index >= count()) throw ListIndexError(index);
    item(index)->setText(FromAnsi(text));
}

int ListBox::IndexOf(const std::string& text) const {
    const QString q = FromAnsi(text);
    for (int i = 0; i < count(); ++i) {
        if (QString::compare(item(i)->text(), q, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void ListBox::SetItems(const std::vector<std::string>& items) {
    Clear();
    for (const std::string& item : items) Add(item);
}

std::vector<std::string> ListBox::Items() const {
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i) items.push_back(ToAnsi(item(i)->text()));
    return items;
}

std::string ListBox::Item(int index) const {
    if (index < 0 || index >= count()) throw ListIndexError(index);
    return ToAnsi(item(index)->text());
}

void ListBox::SetItemIndex(int index) {
    setting_ = true;
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(index);
    }
    setting_ = false;
}

void ListBox::SetSorted(bool on) {
    sorted_ = on;
    if (on) SetItems(Items());
}

void ListBox::SetItemHeight(int height) {
    item_height_ = height;
    for (int i = 0; i < count(); ++i) ApplyItemSize(item(i));
    ApplyColumns();
}

void ListBox::SetColumns(int columns) {
    columns_ = columns;
    ApplyColumns();
}

void ListBox::ApplyColumns() {
    if (columns_ <= 0) {
        setWrapping(false);
        setGridSize(QSize());
        return;
    }
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    const int row_height = item_height_ > 0 ? item_height_ : fontMetrics().height() + 2;
    setGridSize(QSize(std::max(1, viewport()->width() / columns_), row_height));
}

void ListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    if (columns_ > 0) ApplyColumns();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    if (!RunKeyDown(OnKeyDown, event)) {
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    const int before = currentRow();
    const QListWidgetItem* under = itemAt(event->position().toPoint());
    const bool on_chosen = under && before >= 0 && row(under) == before;
    QListWidget::mousePressEvent(event);
    // A click on the item already chosen changes nothing in Qt; the program
    // still hears the click (a change raised OnClick already).
    if (event->button() == Qt::LeftButton && on_chosen && currentRow() == before && OnClick) {
        Guarded(OnClick);
    }
}

void ListBox::focusInEvent(QFocusEvent* event) {
    // Qt makes the first row current when a list with none takes the focus
    // (a window manager activating the window, a Tab); nobody chose it, so
    // the list stays without a choice and no click runs. An arrow key then
    // chooses the first row.
    const bool none = currentRow() < 0;
    setting_ = true;
    QListWidget::focusInEvent(event);
    if (none && currentRow() >= 0) {
        setCurrentRow(-1);
        clearSelection();
    }
    setting_ = false;
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && OnDblClick) Guarded(OnDblClick);
}

// --- Memo -----------------------------------------------------------------------

Memo::Memo(QWidget* parent, int left, int top, int width, int height) : QPlainTextEdit(parent) {
    setGeometry(left, top, width, height);
    KeepSystemFrame(*this);
    SetWordWrap(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!setting_ && OnChange) Guarded(OnChange);
    });
}

namespace {

// The lines of a memo's text: one per line break, and one more for text after
// the last break. Text that ends with a break has no empty line after it.
QStringList LinesOf(const QString& text) {
    QStringList lines = text.split('\n');
    // A final break ends the last line rather than starting an empty one.
    if (text.isEmpty() || text.endsWith('\n')) lines.removeLast();
    return lines;
}

// Each line ended by a break, as the text of a memo holding them.
QString TextOf(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + '\n';
    return text;
}

}  // namespace

std::vector<std::string> Memo::Lines() const {
    std::vector<std::string> lines;
    for (const QString& line : LinesOf(toPlainText())) lines.push_back(ToAnsi(line));
    return lines;
}

void Memo::ReplaceText(const QString& text) {
    if (text == toPlainText()) return;
    setting_ = true;
    setPlainText(text);
    setting_ = false;
    if (OnChange) OnChange();
}

void Memo::SetLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << FromAnsi(line);
    ReplaceText(TextOf(list));
}

int Memo::LineCount() const {
    return static_cast<int>(LinesOf(toPlainText()).size());
}

std::string Memo::Line(int index) const {
    const QStringList lines = LinesOf(toPlainText());
    if (index < 0 || index >= lines.size()) throw ListIndexError(index);
    return ToAnsi(lines[index]);
}

void Memo::SetLine(int index, const std::string& line) {
    QStringList lines = LinesOf(toPlainText());
    if (index < 0 || index >= lines.size()) throw ListIndexError(index);
    lines[index] = FromAnsi(line);
    ReplaceText(TextOf(lines));
}

void Memo::AddLine(const std::string& line) {
    AddLines({line});
}

void Memo::AddLines(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    // Appended at the end rather than the whole text rebuilt, and all in one
    // edit, so a letter of many lines costs in proportion to its length and
    // is laid out once. The text is as if every line had been set at once: a
    // text typed without a final break gets one before the new lines.
    QTextDocument* doc = document();
    const QTextBlock last = doc->lastBlock();
    const bool open_line = last.length() > 1;  // text after the last break
    QString added;
    if (open_line) added += '\n';
    for (const std::string& line : lines) {
        added += FromAnsi(line);
        added += '\n';
    }
    // A change by the program is no step to undo, as a whole new text is not.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    // The caret stays where it was (at the start after Clear), as when the
    // text was set whole, so the reader sees the letter from its top.
    QTextCursor caret = textCursor();
    const int at = caret.position();
    setting_ = true;
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    end.insertText(added);
    if (textCursor().position() != at) {
        caret.setPosition(at);
        setTextCursor(caret);
    }
    setting_ = false;
    doc->setUndoRedoEnabled(undo);
    if (OnChange) OnChange();
}

void Memo::Clear() {
    ReplaceText(QString());
}

std::string Memo::Text() const {
    std::string text;
    for (const std::string& line : Lines()) text += line + "\r\n";
    return text;
}

void Memo::SetText(const std::string& text) {
    QString q = FromAnsi(text);
    q.replace("\r\n", "\n");
    q.replace('\r', '\n');
    ReplaceText(q);
}

void Memo::SetWordWrap(bool on) {
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// --- StringGrid -----------------------------------------------------------------

StringGrid::StringGrid(QWidget* parent, int left, int top, int width, int height)
    : QTableWidget(parent) {
    setGeometry(left, top, width, height);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setColumnCount(5);
    setRowCount(5);
}

void StringGrid::SetColCount(int count) {
    setColumnCount(std::max(0, count));
}

void StringGrid::SetRowCount(int count) {
    setRowCount(std::max(0, count - fixed_rows_));
}

int StringGrid::RowCount() const {
    return rowCount() + fixed_rows_;
}

void StringGrid::SetFixedRows(int count) {
    const int total = RowCount();
    fixed_rows_ = std::clamp(count, 0, 1);
    horizontalHeader()->setVisible(fixed_rows_ == 1);
    SetRowCount(total);
}

QTableWidgetItem* StringGrid::ItemAt(int col, int row) const {
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount()) return nullptr;
    if (row < fixed_rows_) return horizontalHeaderItem(col);
    return item(row - fixed_rows_, col);
}

void StringGrid::SetCell(int col, int row, const std::string& text) {
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount()) return;
    if (QTableWidgetItem* it = ItemAt(col, row)) {
        it->setText(FromAnsi(text));
        return;
    }
    auto* it = new QTableWidgetItem(FromAnsi(text));
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (row < fixed_rows_) {
        setHorizontalHeaderItem(col, it);
    } else {
        setItem(row - fixed_rows_, col, it);
    }
}

std::string StringGrid::Cell(int col, int row) const {
    const QTableWidgetItem* it = ItemAt(col, row);
    return it ? ToAnsi(it->text()) : std::string();
}

void StringGrid::SetDefaultRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

void StringGrid::SetColors(const QColor& cells, const QColor& fixed_cells, const QColor& text) {
    SetBackgroundColor(*this, cells);
    platform::SetFontColor(*this, text);
    horizontalHeader()->setStyleSheet(
        QString("QHeaderView::section { background-color: %1; color: %2; }")
            .arg(fixed_cells.name(), text.name()));
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    std::optional<QKeyEvent> replaced;
    if (!RunKeyPress(OnKeyPress, event, replaced)) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(replaced ? &*replaced : event);
}

// --- ProgressBar, GroupBox, LabeledEdit -----------------------------------------

ProgressBar::ProgressBar(QWidget* parent, int left, int top, int width, int height)
    : QProgressBar(parent) {
    setGeometry(left, top, width, height);
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

QString ProgressBar::text() const {
    return isTextVisible() ? QProgressBar::text() : QString();
}

GroupBox::GroupBox(QWidget* parent, const std::string& caption, int left, int top, int width,
                   int height)
    : QGroupBox(FromAnsi(caption), parent) {
    setGeometry(left, top, width, height);
}

void GroupBox::SetCaption(const std::string& caption) {
    setTitle(FromAnsi(caption));
}

std::string GroupBox::Caption() const {
    return ToAnsi(title());
}

QRect GroupBox::CaptionRect() const {
    // A flat box (the game's statistics panel) keeps its caption unshown: its
    // first row of contents stands where the caption would be drawn.
    if (title().isEmpty() || isFlat()) return QRect();
    const QFontMetrics metrics(font());
    return QRect(8, 0, metrics.horizontalAdvance(title()) + 4,
                 metrics.ascent() + metrics.descent());
}

void GroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect caption = CaptionRect();
    if (!isFlat()) {
        // An etched frame whose top line runs through the caption's middle.
        const int top = caption.isEmpty() ? 0 : caption.height() / 2;
        const QRect frame = rect().adjusted(0, top, -1, -1);
        const QColor face = palette().color(QPalette::Window);
        painter.setPen(face.darker(150));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.setPen(face.lighter(150));
        painter.drawRect(frame.adjusted(1, 1, 0, 0));
    }
    if (caption.isEmpty()) return;
    // The caption breaks the line: the box's colour behind its letters.
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignTop, title());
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

// --- Timer and menus ------------------------------------------------------------

Timer::Timer(QObject* parent, int interval_ms, bool enabled) : QObject(parent) {
    timer_.setInterval(interval_ms);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer) Guarded(OnTimer);
    });
    if (enabled) timer_.start();
}

void Timer::SetInterval(int interval_ms) {
    timer_.setInterval(interval_ms);
}

void Timer::SetEnabled(bool enabled) {
    if (enabled) {
        timer_.start();
    } else {
        timer_.stop();
    }
}

QAction* AddMenuItem(QMenu& menu, const std::string& caption, const Event& handler) {
    QAction* action = menu.addAction(FromAnsi(caption));
    QObject::connect(action, &QAction::triggered, &menu, [handler] {
        if (handler) Guarded(handler);
    });
    return action;
}

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {}

QAction* PopupMenu::AddItem(const std::string& caption, const Event& handler) {
    return AddMenuItem(*this, caption, handler);
}

void PopupMenu::Popup(QWidget& control, int x, int y) {
    popup(control.mapToGlobal(QPoint(x, y)));
}

void SetPopupMenu(QWidget& control, PopupMenu* menu) {
    QObject::disconnect(&control, &QWidget::customContextMenuRequested, nullptr, nullptr);
    if (!menu) {
        control.setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    control.setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<PopupMenu> guarded(menu);
    QObject::connect(&control, &QWidget::customContextMenuRequested, menu,
                     [&control, guarded](const QPoint& at) {
                         if (!guarded) return;
                         // A list box gives the point in its viewport's frame.
                         QWidget* frame = &control;
                         if (auto* area = qobject_cast<QAbstractScrollArea*>(&control)) {
                             frame = area->viewport();
                         }
                         guarded->popup(frame->mapToGlobal(at));
                     });
}

}  // namespace platform
