// Popup menus and their items.
#pragma once

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <string>

#include "platform/windows/events.h"

namespace platform {

// A popup menu item whose choice runs handler inside Guarded.
QAction* AddMenuItem(QMenu& menu, const std::string& caption, const Event& handler);

// A popup menu, shown when a control it is given to is clicked with the right
// mouse button (or the menu key pressed on it).
class PopupMenu : public QMenu {
public:
    explicit PopupMenu(QWidget* parent);
    // An item whose choice runs handler inside Guarded.
    QAction* AddItem(const std::string& caption, const Event& handler);
    // Shows the menu at (x, y) of control's client area, without waiting.
    void Popup(QWidget& control, int x, int y);
};
// Gives control its popup menu (nullptr: none).
void SetPopupMenu(QWidget& control, PopupMenu* menu);

}  // namespace platform
