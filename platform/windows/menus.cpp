/*
 * Builds menu items that run a handler through Guarded, and ties a popup menu to a control's
 * right-click. SetPopupMenu may be called again to replace the menu, or with null to restore the
 * default behaviour.
 */
#include "platform/windows/menus.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include "platform/core/text.h"
#include "platform/windows/application.h"

namespace platform {

QAction* AddMenuItem(QMenu& menu, const std::string& caption, const Event& handler) {
    QAction* action = menu.addAction(FromAnsi(caption));
    // The handler is captured by copy, so the caller's may go away; an empty one makes the item do
    // nothing.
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
    // Drops the earlier connections to this signal first, or a second call would open both menus.
    QObject::disconnect(&control, &QWidget::customContextMenuRequested, nullptr, nullptr);
    if (!menu) {
        control.setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    control.setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<PopupMenu> guarded(menu);
    // With the menu as context, the connection ends when the menu is destroyed.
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
