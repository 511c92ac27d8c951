// The sample world's inn as the build writes it: entering it greets the
// guest and its keeper's menu sells a sword.
#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <string>

#include "common/test_support.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelplay/choicelist.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/title.h"

namespace {

namespace fs = std::filesystem;

// Plays the sample world's inn from a copy of the built game, with a new player in slot 1.
// Entering a map runs its script, which stops for talks and menus, so a timer has to be started
// beforehand to answer them while EnterMap is still running. The timer also records the talks and
// the menu it saw, and the cases compare these with the player's record afterwards.
class SampleInn : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path built(QUEL_GAME_DIR);
        for (const char* file : {"Quelplay.wof", "main.QVX", "inn.QVX", "male1.bmp"}) {
            fs::copy_file(built / file, game.Sub(file));
        }
        fs::copy(built / "tiles", game.Sub("tiles"));
        fs::copy(built / "SCRIPTS", game.Sub("SCRIPTS"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(built / "MUSIC", game.Sub("MUSIC"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        CreateGameWindows();
        InstallCommandRoutines();
        ClearPlayerStore();
        currentplayer = 1;
        // Needs Quelplay.wof in place, since a creation without its world throws. It also puts the
        // player on the map main, hence the move to the inn after it.
        ASSERT_TRUE(InitPlayerRecord(1, "Guest", "pw", "M", "male1.bmp"));
        players[1].currentmap = "inn";
    }

    // Enter in the game window for a talk, the given entry chosen in a menu.
    void Answer(int entry) {
        // Runs from the event loop while the script waits.
        QObject::connect(&answer_, &QTimer::timeout, [this, entry] {
            if (waitingforkey) {
                // Taken before the flag is cleared, because the script then goes on and may change
                // the caption.
                talks_.push_back(GameWindow()->talklabel->Caption());
                waitingforkey = false;
            } else if (choicefrm->Visible()) {
                menu_ = choicefrm->choicebox->Items();
                choicefrm->choicebox->SetItemIndex(entry);
                int enter = 13;
                choicefrm->choiceboxKeyDown(enter, {});
            }
        });
        // An interval of 0 fires each time the event loop has nothing else to do.
        answer_.start(0);
    }

    quel::test::GameFolder game;
    platform::DialogScript dialogs;
    QTimer answer_;
    std::vector<std::string> talks_;
    std::vector<std::string> menu_;
};

TEST_F(SampleInn, TheKeeperSellsASwordToAGuestWithTheGold) {
    players[1].goldinhand = 45;
    // Strength and weapon are noted before the purchase, which changes both.
    const uint16_t strength = players[1].strength;
    const int32_t stick = players[1].weaponnum;
    Answer(0);
    EnterMap();
    EXPECT_EQ(mapdata.mapname.Get(), "The Boar and Lantern");
    EXPECT_EQ(talks_, (std::vector<std::string>{"Welcome to the Boar and Lantern, traveller!"}));
    ASSERT_EQ(menu_.size(), 6u);
    EXPECT_EQ(menu_[0], "A sword, 20 gold");
    EXPECT_EQ(players[1].goldinhand, 25);
    EXPECT_EQ(players[1].weaponnum, FindWorldObject("SWORD"));
    // The stick's amount goes out and the sword's 4 comes in, so strength does not pile up with
    // each weapon.
    EXPECT_EQ(players[1].strength, strength - worldobjects[stick].amount + 4);
    EXPECT_TRUE(Form1->music->FileName().ends_with("MUSIC\\inn.MID"));
    EXPECT_TRUE(dialogs.Errors().empty());
}

TEST_F(SampleInn, APoorGuestIsTurnedAway) {
    Answer(0);
    EnterMap();
    EXPECT_EQ(talks_.back(), "Thou hast not the gold, friend.");
    // A new player's 5 gold is below the price of 20, so nothing is taken.
    EXPECT_EQ(players[1].goldinhand, 5);
    EXPECT_EQ(players[1].weaponnum, FindWorldObject("STICK"));
}

TEST_F(SampleInn, TheGreensDoorLeadsInAndTheInnsDoorBack) {
    players[1].currentmap = "main";
    EnterMap();
    // Started only after the first EnterMap, as it is the inn that asks. Entry 5 is the last of
    // the menu's six.
    Answer(5);            // "Nothing, thanks"
    players[1].posx = 5;  // beside the door, east of it
    players[1].posy = 15;
    DrawPlayer();
    RunScriptLine(mapdata.tiles[4][15].data.View());
    EXPECT_EQ(players[1].currentmap.Get(), "inn");
    RunScriptLine(mapdata.tiles[10][16].data.View());
    EXPECT_EQ(players[1].currentmap.Get(), "main");
    // Leaving puts the player back beside the door at (5, 15), not on its square (4, 15).
    EXPECT_EQ(players[1].posx, 5);
    EXPECT_EQ(players[1].posy, 15);
}

}  // namespace
