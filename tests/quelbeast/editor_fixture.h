// A monster editor opened on a temporary game folder, with a person's answers
// scripted and pictures drawn on demand.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "common/listbox_person.h"
#include "common/test_support.h"
#include "formats/worldfiles.h"
#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "quelbeast/monsterwindow.h"
#include "tests/common/pictures.h"

namespace quel::test {

class EditorTest : public testing::Test {
public:
    GameFolder game;
    platform::DialogScript boxes;
    quelbeast::Tmonedfrm* w = nullptr;

    std::string DatabasePath() const { return game.Sub("mondb.dat"); }

    // A 30 x 30 bitmap of one colour.
    void WritePicture(const std::string& path, const QColor& colour) const {
        quel::test::WritePicture(path, 30, 30, colour);
    }

    // mondb.dat of reset slots, changed by edit before it is written.
    void WriteDatabase(const std::function<void(formats::TMonsterTable&)>& edit) const {
        auto table = std::make_unique<formats::TMonsterTable>();
        std::memset(static_cast<void*>(table->Data()), 0, table->Bytes());
        for (formats::TMonster& m : *table) {
            m.tilefile.Set("default.bmp");
            m.str = m.defence = m.minlevel = 1;
            m.maxlevel = 20;
            m.specialattackpoints = 1;
            m.hp = 5;
        }
        edit(*table);
        SaveMonsterFile(DatabasePath(), *table);
    }

    // The editor as it starts: the window shown, the database read.
    void Open() {
        quelbeast::CreateMonsterWindow();
        w = quelbeast::monedfrm;
        w->Show();
    }

    // A click on the list entry at row, as a person makes it with the mouse.
    void ClickRow(int row) { quel::test::ClickListRow(*w->namelist, row); }
    void ClickName(const std::string& name) {
        const std::vector<std::string> items = w->namelist->Items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] == name) return ClickRow(static_cast<int>(i));
        }
        ADD_FAILURE() << name << " is not listed";
    }
};

}  // namespace quel::test
