// A small game for the script commands: a temporary game folder with a world
// object file, two maps and a store of three players, every window made
// offscreen and every command installed. Waits are answered by a callback run
// at each turn of the event loop.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "common/test_support.h"
#include "formats/worldfiles.h"
#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/mapentry.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/title.h"
#include "tests/common/pictures.h"

namespace quel::test {

// Object numbers of the fixture's world.
enum : int { kGrass = 1, kWall = 2, kGoldPile = 3, kSword = 4, kAxe = 5, kHeavy = 255 };

class ScriptWorld : public ::testing::Test {
protected:
    void SetUp() override {
        auto objects = std::make_unique<formats::TWorldObjectTable>();
        std::memset(static_cast<void*>(objects->Data()), 0, formats::TWorldObjectTable::Bytes());
        for (formats::TWorldObject& o : *objects) {
            o.objectname = "Untitled World Object";
            o.objectdata = "NO DATA";
        }
        auto set = [&](int n, const char* name, bool passable, int amount) {
            (*objects)[n].objectname = name;
            (*objects)[n].passable = passable;
            (*objects)[n].amount = amount;
        };
        set(kGrass, "Grass", true, 0);
        set(kWall, "Wall", false, 0);
        set(kGoldPile, "Gold", true, 10);
        set(kSword, "Sword", true, 7);
        set(kAxe, "Axe", true, 65535);
        set(kHeavy, "Anvil", true, 3);
        SaveWorldObjectFile(game.Sub("Quelplay.wof"), *objects);
        WritePicture(game.Sub("player.bmp"), 30, 30, Qt::red);
        WriteMap("main", "The Green", 10, 12, {});
        WriteMap("inn", "The Inn", 5, 6, {});
        CreateGameWindows();
        InstallCommandRoutines();
        ClearPlayerStore();
        for (int slot : {1, 2, 3}) {
            formats::TPlayerRecord& p = players[slot];
            p.name = "Player" + std::to_string(slot);
            p.goldinhand = 50;
            p.strength = 5;
            p.weaponnum = 255;
            p.currentmap = "main";
            p.returnmap = "main";
            p.picture = "player.bmp";
            p.posx = 3;
            p.posy = 4;
            p.lastx = 3;
            p.lasty = 4;
        }
        currentplayer = 1;
        ASSERT_TRUE(SavePlayerStore());
        LoadMap(game.Sub("main.QVX"));
    }

    void TearDown() override { answer_.stop(); }

    // A map of grass with a wall at (1, 1), the arrival square and start
    // script given.
    void WriteMap(const std::string& file, const std::string& name, int x, int y,
                  std::initializer_list<const char*> script) {
        auto map = std::make_unique<formats::TMapRecord>();
        std::memset(static_cast<void*>(map.get()), 0, sizeof(formats::TMapRecord));
        for (int cx = 1; cx <= 20; ++cx) {
            for (int cy = 1; cy <= 16; ++cy) {
                map->tiles[cx][cy].tileobject = kGrass;
                map->tiles[cx][cy].data = "NO DATA";
            }
        }
        map->tiles[1][1].tileobject = kWall;
        map->objectfile = "Quelplay.wof";
        map->mapname = name;
        map->defaulttile = kGrass;
        map->defaultx = x;
        map->defaulty = y;
        int line = 1;
        for (const char* l : script) map->startscript[line++] = l;
        SaveMapFile(game.Sub(file + ".QVX"), *map);
    }

    // Runs whenever a wait lets the event loop turn, until stopped. It stands
    // for a person, who cannot act while a folder lock is being waited for
    // (only painting goes on then), so it stays still under a lock.
    void AnswerWaits(std::function<void()> answer) {
        answer_.disconnect();
        answer_.setInterval(0);
        QObject::connect(&answer_, &QTimer::timeout, [answer] {
            if (!platform::FolderLock::AnyHeld() && !platform::FolderLock::Waiting()) answer();
        });
        answer_.start();
    }

    static void Run(std::initializer_list<const char*> lines) {
        for (const char* line : lines) RunScriptLine(line);
    }

    formats::TPlayerRecord& Me() { return players[currentplayer]; }

    GameFolder game;
    platform::DialogScript dialogs;

private:
    QTimer answer_;
};

}  // namespace quel::test
