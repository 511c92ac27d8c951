/*
 * Lays a grid with an optional heading row over a QTableWidget. The heading row lives in the
 * table's horizontal header and the other rows in the table itself, so a grid row is turned into a
 * table row by taking off fixed_rows_. With one fixed row, grid row 0 is the header and grid row 3
 * is table row 2. SetCell and Cell both find their item through ItemAt, which does this mapping.
 */
#include "platform/windows/stringgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <optional>

#include "platform/core/text.h"
#include "platform/windows/controlcolors.h"
#include "platform/windows/controlkeys.h"

namespace platform {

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
    // With one fixed row a count of 5 leaves 4 table rows. A count of 0 also ends at 0 here, and
    // RowCount() then still reports the heading row.
    setRowCount(std::max(0, count - fixed_rows_));
}

int StringGrid::RowCount() const {
    return rowCount() + fixed_rows_;
}

void StringGrid::SetFixedRows(int count) {
    // Read before fixed_rows_ changes, since RowCount() depends on it. Going from 0 to 1 with 5
    // rows keeps the total at 5 and cuts the table to 4.
    const int total = RowCount();
    fixed_rows_ = std::clamp(count, 0, 1);
    horizontalHeader()->setVisible(fixed_rows_ == 1);
    SetRowCount(total);
}

// Returns nullptr both outside the grid and for a cell that was never given a text; Cell() reads
// either as an empty string.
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
    // Items are made on the first write to a cell; the table owns them once they are set.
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
    // A false result ends the key here, so the table neither moves nor selects on it. Otherwise
    // the table gets the replacement key if there is one.
    if (!RunKeyPress(OnKeyPress, event, replaced)) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(replaced ? &*replaced : event);
}

}  // namespace platform
