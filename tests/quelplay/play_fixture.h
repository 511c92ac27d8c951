// A small playable world on disk for the movement, combat and keyboard tests:
// a world object file, maps written as files, pictures of solid colours, the
// game's windows created hidden, and a signed-in player on the map "main".
// The command MSG is replaced by a recorder, so a test sees which square lines
// ran, on which map.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formats/worldfiles.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/keyboard.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/title.h"
#include "tests/common/sampleplayer.h"
#include "tests/quelplay/screen_fixture.h"

namespace quel::test {

enum PlayObject { kGrass = 1, kWall, kWater, kHouse, kRock, kPortal };

inline const QColor kGrassColour(0, 160, 0);
inline const QColor kWallColour(90, 90, 90);
inline const QColor kPlayerColour(200, 30, 30);
inline const QColor kMonsterColour(250, 250, 0);
inline const QColor kSeeThrough(255, 0, 255);

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ran().clear();
        WritePicture(folder.Sub("grass.bmp"), 30, 30, kGrassColour);
        WritePicture(folder.Sub("wall.bmp"), 30, 30, kWallColour);
        WritePicture(folder.Sub("water.bmp"), 30, 30, QColor(0, 0, 200));
        WritePicture(folder.Sub("house.bmp"), 120, 120, QColor(120, 60, 20));
        WritePicture(folder.Sub("player.bmp"), 30, 30, kPlayerColour, kSeeThrough);
        WritePicture(folder.Sub("mon.bmp"), 30, 30, kMonsterColour, kSeeThrough);
        SetObject(kGrass, "Grass", {.passable = true}, "grass.bmp");
        SetObject(kWall, "Wall", {}, "wall.bmp", "MSG wall");
        SetObject(kWater, "Water", {.passableonboat = true}, "water.bmp");
        SetObject(kHouse, "House", {.largetile = true}, "house.bmp", "MSG house");
        SetObject(kRock, "Rock", {}, "wall.bmp");
        SetObject(kPortal, "Portal", {.passable = true, .warp = true}, "grass.bmp");
        SaveWorldObjectFile(folder.Sub("w.wof"), worldobjects);
        CreateGameWindows();

        ClearPlayerStore();
        UsePlayerSlot(1);
        formats::TPlayerRecord& p = Player();
        quel::test::MakeSamplePlayer(p, "Tester");
        p.password = "pw";
        p.worldname = "w";
        p.currentmap = "main";
        p.picture = "player.bmp";
        p.strength = 5;
        p.defence = 5;
        p.goldinhand = 30;
        p.goldinbank = 70;
        PlaceAt(5, 5);
        ASSERT_TRUE(SavePlayerStore());
        SetCommandRoutine("MSG", Record);
    }

    static formats::TPlayerRecord& Player() { return players[currentplayer]; }
    static void PlaceAt(int x, int y) {
        Player().posx = x;
        Player().posy = y;
        Player().lastx = x;
        Player().lasty = y;
    }

    // A map as the map editor starts one, all grass, made with w.wof.
    static std::unique_ptr<formats::TMapRecord> NewMap(const std::string& name) {
        auto map = std::make_unique<formats::TMapRecord>();
        std::memset(static_cast<void*>(map.get()), 0, sizeof(formats::TMapRecord));
        for (int x = 1; x <= 20; ++x) {
            for (int y = 1; y <= 16; ++y) {
                map->tiles[x][y].tileobject = kGrass;
                map->tiles[x][y].data = "NO DATA";
            }
        }
        map->objectfile = "C:\\worlds\\w.wof";
        map->mapname = name;
        map->defaulttile = kGrass;
        map->defaultx = -1;
        map->defaulty = -1;
        return map;
    }
    static void Link(formats::TMapRecord& map, int x, int y, const std::string& target, int tx,
                     int ty) {
        map.tiles[x][y].map = target;
        map.tiles[x][y].x = tx;
        map.tiles[x][y].y = ty;
    }
    void SaveMap(const std::string& file, const formats::TMapRecord& map) {
        SaveMapFile(folder.Sub(file + ".QVX"), map);
    }
    // Writes the map as "main" and enters it, as the game window's show does.
    void EnterMain(const formats::TMapRecord& map) {
        SaveMap("main", map);
        EnterMap();
        ran().clear();
    }

public:
    // A key press as the window system delivers it, now or once the events
    // are processed next.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(GameWindow(), &event);
    }
    static void Post(Qt::Key key) {
        QApplication::postEvent(GameWindow(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    }

protected:
    static QColor Pixel(int x, int y) {
        return GameWindow()->renderimg->Canvas().pixelColor((x - 1) * 30 + 15, (y - 1) * 30 + 15);
    }
    static std::vector<std::string> MessageLog() {
        const Tgamefrm* f = GameWindow();
        return {f->msgline1->Caption(), f->msgline2->Caption(), f->msgline3->Caption(),
                f->msgline4->Caption(), f->msgline5->Caption()};
    }
    static std::string LastMessage() { return GameWindow()->msgline5->Caption(); }

    // The record of the slot as the store file holds it.
    formats::TPlayerRecord StoredPlayer(int slot = 1) const {
        auto table = std::make_unique<formats::TPlayerTable>();
        const auto bytes = ReadBytes(folder.Sub("DATA/crunch.dat"));
        std::memcpy(static_cast<void*>(table->Data()), bytes.data(),
                    std::min(bytes.size(), size_t(formats::TPlayerTable::Bytes())));
        return (*table)[slot];
    }

    // "<map> <text>" for every MSG line run, in order.
    static std::vector<std::string>& ran() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Record(const std::string& text, const std::string&, const std::string&,
                       const std::string&) {
        ran().push_back(Player().currentmap.Get() + " " + text);
    }

    GameFolder folder;
    platform::DialogScript dialogs;
};

}  // namespace quel::test
