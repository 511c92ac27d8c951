// A grid of text cells.
#pragma once

#include <QColor>
#include <QTableWidget>
#include <string>

#include "platform/windows/events.h"

namespace platform {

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

}  // namespace platform
