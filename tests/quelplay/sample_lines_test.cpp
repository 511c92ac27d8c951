// Every line of the sample world as the build writes it, run by the game:
// each square's line with the player on that square, each map's start-up
// script, and each monster's death script. None may fail or show a box.
#include <gtest/gtest.h>

#include <QTimer>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "common/test_support.h"
#include "platform/windows/dialogs.h"
#include "quelplay/choicelist.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/squares.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/title.h"

namespace {

class SampleLines : public ::testing::Test {
protected:
    void SetUp() override {
        quel::test::CopyBuiltGame(game);
        CreateGameWindows();
        InstallCommandRoutines();
        ClearPlayerStore();
        currentplayer = 1;
        ASSERT_TRUE(InitPlayerRecord(1, "Guest", "pw", "M", "male1.bmp"));
        // Enter for every talk; the last entry ("Nothing, thanks") of every menu.
        QObject::connect(&answer_, &QTimer::timeout, [] {
            if (waitingforkey) {
                waitingforkey = false;
            } else if (choicefrm->Visible()) {
                choicefrm->choicebox->SetItemIndex(choicefrm->choicebox->Count() - 1);
                int enter = 13;
                choicefrm->choiceboxKeyDown(enter, {});
            }
        });
        answer_.start(0);
    }

    // Runs a line as a move's step does, noting an error it raises.
    void Run(const std::string& where, const std::string& line) {
        try {
            ScriptAction action;
            RunScriptLine(line);
        } catch (const std::exception& e) {
            ADD_FAILURE() << where << " '" << line << "': " << e.what();
        }
    }

    quel::test::GameFolder game;
    platform::DialogScript dialogs;
    QTimer answer_;
};

TEST_F(SampleLines, EveryLineOfTheWorldRunsWithoutAnError) {
    formats::TPlayerRecord& p = players[1];
    int lines = 0;
    for (const char* name : {"main", "forest", "coast", "inn"}) {
        p.currentmap = name;
        EnterMap();
        std::vector<std::pair<int, int>> squares;
        for (int x = 1; x <= kGridColumns; ++x) {
            for (int y = 1; y <= kGridRows; ++y) {
                const std::string line = GetTileData(x, y);
                if (mapdata.tiles[x][y].data == "LARGE" || line.empty() || line == "NO DATA") {
                    continue;
                }
                squares.push_back({x, y});
            }
        }
        for (const auto& [x, y] : squares) {
            p.currentmap = name;
            p.posx = p.lastx = x;
            p.posy = p.lasty = y;
            p.goldinhand = 50;
            EnterMap();  // the start-up script runs each time
            ++lines;
            Run(std::string(name) + " (" + std::to_string(x) + "," + std::to_string(y) + ")",
                GetTileData(x, y));
        }
    }
    EXPECT_GE(lines, 20);

    LoadMonsterFile();
    int deaths = 0;
    for (const formats::TMonster& m : monsterdb) {
        if (m.monstername.Empty()) continue;
        ++deaths;
        for (const auto& line : m.commands) {
            if (!line.Empty()) Run(m.monstername.Get(), line.Get());
        }
    }
    EXPECT_GE(deaths, 3);
    EXPECT_TRUE(dialogs.Errors().empty()) << dialogs.Errors().front();
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();
}

}  // namespace
