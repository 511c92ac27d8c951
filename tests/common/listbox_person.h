// A list box as a person and a desktop handle it: the focus given without a
// click (a window manager activating the window, Tab, the program), a click on
// a row, a key; and a count of the list's clicks that keeps the program's own
// handler running. Used by the tests of every program's lists.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <memory>

#include "platform/windows/controls.h"

namespace quel::test {

// Every way the focus reaches a list other than a click on it.
inline constexpr Qt::FocusReason kFocusWithoutAClick[] = {
    Qt::ActiveWindowFocusReason, Qt::TabFocusReason,   Qt::BacktabFocusReason,
    Qt::ShortcutFocusReason,     Qt::PopupFocusReason, Qt::OtherFocusReason,
    Qt::MenuBarFocusReason,
};

// The list's window shown and activated (unless it takes no focus) with the
// focus put on the list, then the focus taken away and given back for every
// reason in turn.
inline void GiveListTheFocus(platform::ListBox& list) {
    QWidget* window = list.window();
    window->show();
    if (!window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) window->activateWindow();
    list.setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    for (Qt::FocusReason reason : kFocusWithoutAClick) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(&list, &out);
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(&list, &in);
    }
}

// A left click on the row, as a person makes it with the mouse.
inline void ClickListRow(platform::ListBox& list, int row) {
    QListWidgetItem* item = list.item(row);
    ASSERT_NE(item, nullptr) << "no entry at row " << row;
    list.scrollToItem(item);
    const QPoint at = list.visualItemRect(item).center();
    QWidget* area = list.viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), area->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    }
}

inline void PressListKey(platform::ListBox& list, int qt_key) {
    QKeyEvent event(QEvent::KeyPress, qt_key, Qt::NoModifier);
    QApplication::sendEvent(&list, &event);
}

// How often the list's OnClick ran from now on; the handler the program set
// still runs each time.
inline std::shared_ptr<int> CountClicks(platform::ListBox& list) {
    auto clicks = std::make_shared<int>(0);
    list.OnClick = [clicks, handler = list.OnClick] {
        ++*clicks;
        if (handler) handler();
    };
    return clicks;
}

}  // namespace quel::test
