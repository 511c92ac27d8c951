// Names read from files, scripts and player records lead inside the game
// folder or nowhere: every place that reads such a name is walked with a name
// (or a link) that points at a folder beside the game folder, and no file of
// that folder may be opened.
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "formats/worldfiles.h"
#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/monsters.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "tests/quelplay/screen_fixture.h"

namespace {

namespace fs = std::filesystem;
using quel::test::GameFolder;
using quel::test::TempDir;
using quel::test::WritePicture;

// A game folder two folders down, with good files of every kind two folders
// up, so a game that follows "../../" there would open and use them. The
// names stored in records are short: "../../cm" is what a map name holds.
struct Place {
    GameFolder top;  // outside: the files a hostile name points at
    std::string game;
    Place() : game(top.MakeDir("a/b")) {
        for (const char* sub : {"DATA", "SCRIPTS", "MUSIC"}) top.MakeDir(std::string("a/b/") + sub);
        platform::SetProgramFile(Game("quelplay"));
        formats::TMapRecord map{};
        map.mapname = "OUTSIDE";
        map.objectfile = "cw.wof";
        SaveMapFile(top.Sub("cm.QVX"), map);
        SaveWorldObjectFile(top.Sub("cw.wof"), worldobjects);
        WritePicture(top.Sub("canary.bmp"), 7, 3, Qt::yellow);
        quel::test::WriteText(top.Sub("evil"), "MSG \"read from outside\"\r\n");
    }
    std::string Game(const std::string& relative) const { return game + "/" + relative; }
    std::string Outside(const std::string& relative) const { return top.Sub(relative); }
};

struct Row {
    const char* name;
    // Plants the hostile name or link; the game folder is ready and slot 1
    // is the player.
    std::function<void(const Place&)> plant;
    std::function<void()> act;
};
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.name;
}

void Link(const std::string& target, const std::string& link) {
    fs::create_symlink(target, link);
}

const Row kRows[] = {
    {"MapOfThePlayer", [](const Place&) { players[1].currentmap = "../../cm"; },
     [] { EnterMap(); }},
    {"MapThroughALink",
     [](const Place& p) {
         fs::remove(p.Game("main.QVX"));
         Link(p.Outside("cm.QVX"), p.Game("main.QVX"));
     },
     [] { EnterMap(); }},
    {"WorldOfAMapThroughALink",
     [](const Place& p) {
         formats::TMapRecord map{};
         map.objectfile = "C:\\worlds\\linked.wof";
         SaveMapFile(p.Game("main.QVX"), map);
         Link(p.Outside("cw.wof"), p.Game("linked.wof"));
     },
     [] { EnterMap(); }},
    {"WorldOfThePlayer", [](const Place&) { players[1].worldname = "../../cw"; },
     [] { LoadWorldFile(players[1].worldname.Get() + ".wof"); }},
    {"PictureOfThePlayer", [](const Place&) { players[1].picture = "../../canary.bmp"; },
     [] { EnterMap(); }},
    {"PictureOfAnObject",
     [](const Place&) { worldobjects[1].picturefile = "\\..\\..\\canary.bmp"; },
     [] { RenderScreen(); }},
    {"PictureOfAnObjectThroughALink",
     [](const Place& p) {
         Link(p.Outside("canary.bmp"), p.Game("linked.bmp"));
         worldobjects[1].picturefile = "linked.bmp";
     },
     [] { RenderScreen(); }},
    {"PictureOfAMonster",
     [](const Place&) {
         monstergrid[3][3].monstername = "Rat";
         monstergrid[3][3].tilefile = "../../canary.bmp";
     },
     [] { DrawMonster(3, 3); }},
    {"ScriptNamedInAScript", [](const Place&) {}, [] { RunScriptFile("..\\..\\..\\evil"); }},
    {"ScriptThroughALink", [](const Place& p) { Link(p.Outside("evil"), p.Game("SCRIPTS/evil")); },
     [] { RunScriptFile("evil"); }},
};

class NamesFromFiles : public ::testing::TestWithParam<Row> {};

TEST_P(NamesFromFiles, NeverOpenAFileOutsideTheGameFolder) {
    Place place;
    // A game folder where every name as the game writes it is good.
    quel::test::UsePlayerSlot(1);
    players[1].currentmap = "main";
    players[1].picture = "male1.bmp";
    players[1].worldname = "Quelplay";
    WritePicture(place.Game("male1.bmp"), 30, 30, Qt::red);
    WritePicture(place.Game("grass.bmp"), 30, 30, Qt::green);
    quel::test::SetObject(1, "grass", {.passable = true}, "grass.bmp");
    SaveWorldObjectFile(place.Game("Quelplay.wof"), worldobjects);
    formats::TMapRecord map{};
    map.objectfile = "Quelplay.wof";
    map.mapname = "Main";
    SaveMapFile(place.Game("main.QVX"), map);
    quel::test::FillMap(1);

    GetParam().plant(place);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, place.top.path().c_str(), IN_OPEN), 0);

    platform::DialogScript boxes;
    platform::Guarded(GetParam().act);

    // Folders on the way in are opened to be listed; no file may be.
    alignas(inotify_event) char events[4096];
    const ssize_t got = read(watch, events, sizeof events);
    close(watch);
    for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (!(event->mask & IN_ISDIR)) ADD_FAILURE() << "opened outside: " << event->name;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    EXPECT_NE(mapdata.mapname.Get(), "OUTSIDE");
}

INSTANTIATE_TEST_SUITE_P(Names, NamesFromFiles, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
