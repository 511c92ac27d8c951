/*
 * Checks that a context menu set on a list opens on a right click, runs the chosen item, and stays
 * shut once taken off.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/windows/controls.h"
#include "platform/windows/dialogs.h"
#include "tests/common/control_events.h"

namespace {

using platform::DialogScript;
using quel::test::Mouse;
using quel::test::TestForm;

TEST(PopupMenu, ARightClickShowsItAndAChoiceRunsItsItemGuarded) {
    DialogScript script;
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    platform::PopupMenu menu(&form);
    int loads = 0;
    QAction* load = menu.AddItem("Load WorldObjects", [&] { ++loads; });
    menu.AddItem("Fails", [] { throw std::runtime_error("bad"); });
    platform::SetPopupMenu(list, &menu);
    form.Show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), list.mapToGlobal(QPoint(5, 5)));
    // The event goes to the viewport, where Qt delivers a real right click, though the menu was
    // set on the list.
    QApplication::sendEvent(list.viewport(), &event);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(load->text().toStdString(), "Load WorldObjects");
    load->trigger();
    menu.actions()[1]->trigger();
    EXPECT_EQ(loads, 1);
    // The exception thrown by "Fails" does not leave trigger(); it ends as an error message with a
    // full stop added.
    EXPECT_EQ(script.Errors(), (std::vector<std::string>{"bad."}));
    // Hidden first, or the last check would see the menu still open from before.
    menu.hide();
    platform::SetPopupMenu(list, nullptr);
    QApplication::sendEvent(list.viewport(), &event);
    EXPECT_FALSE(menu.isVisible());
}

}  // namespace
