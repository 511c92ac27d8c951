// A list of text items.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

#include "platform/windows/events.h"

namespace platform {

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

}  // namespace platform
