#include "platform/controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QShowEvent>
#include <QTextBlock>
#include <algorithm>
#include <map>
#include <optional>

#include "platform/application.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace platform {

// --- Form -----------------------------------------------------------------------

namespace {

Qt::WindowFlags FlagsOf(BorderStyle border) {
    const Qt::WindowFlags framed = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (border) {
        case BorderStyle::Dialog:
            return framed | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // Any border button would bring a system menu back with it (Qt adds
        // one for every button), so such a window has a title only.
        case BorderStyle::DialogNoSysMenu: return framed;
        case BorderStyle::Single:
            return framed | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint;
        case BorderStyle::Sizeable: return Qt::Window;
        case BorderStyle::ToolWindow:
            return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint;
        case BorderStyle::None: return Qt::Window | Qt::FramelessWindowHint;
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

// --- Controls -----------------------------------------------------------------

void SetFontColor(QWidget& control, const QColor& colour) {
    QPalette p = control.palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    control.setPalette(p);
}

void SetBackgroundColor(QWidget& control, const QColor& colour) {
    QPalette p = control.palette();
    p.setColor(QPalette::Window, colour);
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
bool RunKeyPress(const std::function<void(char&)>& handler, QKeyEvent* event,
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

bool RunKeyDown(const std::function<void(int&, Shift)>& handler, QKeyEvent* event) {
    int key = VirtualKey(*event);
    if (!handler || key == 0) return true;
    const Shift shift = ShiftOf(*event);
    Guarded([&] { handler(key, shift); });
    return key != 0;
}

}  // namespace

Edit::Edit(QWidget* parent, int left, int top, int width, int height) : QLineEdit(parent) {
    setGeometry(left, top, width, height);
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
    if (index == ItemIndex()) return;
    if (index >= 0 && index < static_cast<int>(buttons_.size())) {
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

// --- Memo -----------------------------------------------------------------------

Memo::Memo(QWidget* parent, int left, int top, int width, int height) : QPlainTextEdit(parent) {
    setGeometry(left, top, width, height);
    SetWordWrap(true);
}

std::vector<std::string> Memo::Lines() const {
    std::vector<std::string> lines;
    if (document()->isEmpty()) return lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        lines.push_back(ToAnsi(b.text()));
    }
    return lines;
}

void Memo::SetLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << FromAnsi(line);
    setPlainText(list.join('\n'));
}

void Memo::AddLine(const std::string& line) {
    appendPlainText(FromAnsi(line));
}

std::string Memo::Text() const {
    std::string text;
    for (const std::string& line : Lines()) text += line + "\r\n";
    return text;
}

void Memo::SetText(const std::string& text) {
    QString q = FromAnsi(text);
    q.replace("\r\n", "\n");
    if (q.endsWith('\n')) q.chop(1);
    setPlainText(q);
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

LabeledEdit::LabeledEdit(QWidget* parent, const std::string& caption, int left, int top, int width,
                         int height)
    : Edit(parent, left, top, width, height), label_(parent, caption, left, top) {
    PlaceLabel();
}

void LabeledEdit::PlaceLabel() {
    // The caption sits just above the box, flush with its left edge.
    label_.move(x(), y() - label_.height() - 3);
}

void LabeledEdit::moveEvent(QMoveEvent* event) {
    Edit::moveEvent(event);
    PlaceLabel();
}

void LabeledEdit::showEvent(QShowEvent* event) {
    Edit::showEvent(event);
    label_.show();
}

void LabeledEdit::hideEvent(QHideEvent* event) {
    Edit::hideEvent(event);
    if (!event->spontaneous()) label_.hide();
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

}  // namespace platform
