/*
 * A list of text items over QListWidget that tells the user's choices from the program's. Qt
 * signals a changed row in both cases, so methods that may move the current row turn setting_ on
 * around the Qt call, and the handler connected in the constructor then skips OnClick. A new
 * method that changes items or the current row must do the same. Sizes and columns are kept as
 * fields and reapplied when items, heights or the width change.
 */
#include "platform/windows/listbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/windows/application.h"
#include "platform/windows/controlkeys.h"

namespace platform {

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
        // Binary search for the first greater item. Adding "BOB" to "Ann", "Bob", "bob": mid 1 is
        // equal, so lo is 2; mid 2 is equal, so lo is 3, and the new item goes last.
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
    // Read before the removal, since Qt moves the current row when its item goes.
    const bool chosen = index == currentRow();
    setting_ = true;
    // takeItem hands the item over to the caller, so it must be deleted here.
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
    // An index out of range clears the choice instead of throwing, unlike in Delete or SetItem.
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
    // Items() copies the texts before SetItems clears the list, and Add then puts them back one by
    // one in order. The rebuild leaves no item chosen. Turning sorting off leaves the present
    // order.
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
    // Returning here also keeps the division below from a zero column count.
    if (columns_ <= 0) {
        setWrapping(false);
        setGridSize(QSize());
        return;
    }
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    const int row_height = item_height_ > 0 ? item_height_ : fontMetrics().height() + 2;
    // A viewport 300 wide with 3 columns gives cells 100 wide; the lower bound of 1 covers more
    // columns than pixels.
    setGridSize(QSize(std::max(1, viewport()->width() / columns_), row_height));
}

void ListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    // The cell width comes from the viewport, so it is worked out again after Qt has resized.
    if (columns_ > 0) ApplyColumns();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    // A false result means the key goes no further: the list does not move its choice, and
    // accepting the event keeps it from the parent widget.
    if (!RunKeyDown(OnKeyDown, event)) {
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    const int before = currentRow();
    const QListWidgetItem* under = itemAt(event->position().toPoint());
    // Worked out before Qt handles the press, which may change the current row and run OnClick,
    // whose handler may alter the items.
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
    // Silences both Qt's own choice of a row and the undoing of it below. A row chosen earlier is
    // left alone.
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

}  // namespace platform
