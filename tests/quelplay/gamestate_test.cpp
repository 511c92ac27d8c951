// The game's reset: the program starts from it, and a test program running
// every case in one process starts each case from it.
#include "quelplay/gamestate.h"

#include <gtest/gtest.h>

#include <string>

#include "common/test_support.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/keyboard.h"
#include "quelplay/game/world.h"
#include "quelplay/mailreader.h"
#include "quelplay/picturecache.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/script/variables.h"
#include "quelplay/signin.h"
#include "quelplay/title.h"

namespace {

// Does nothing; it only has to be a different routine from the game's own MSG.
void StandIn(const std::string&, const std::string&, const std::string&, const std::string&) {}

// Every piece of state checked at the end is first given a value it does not have at the start, so
// a reset that forgets one of them fails here.
TEST(GameState, ResetPutsTheGameAsTheProgramStarts) {
    quel::test::GameFolder folder;
    platform::DialogScript boxes;
    // Taken before the replacement below, as the last check compares against it.
    const CommandRoutine own_msg = GetCommandRoutine("MSG");
    // Makes the windows first, so that the null pointers after the reset show they were given up.
    CreateGameWindows();
    currentplayer = 1;
    players[1].name = "Aldo";
    worldobjects[1].objectname = "Grass";
    mapdata.mapname = "The Green";
    monsterdb[1].monstername.Set("Orc");
    cacheslots[1].picturepath = "grass.bmp";
    loadcount = 3;
    attackmode = keybusy = inmessage = true;
    numberedvars[0] = "kept";
    ASSERT_TRUE(SetCommandRoutine("MSG", StandIn));
    RunScriptLine("GOTO far");  // the next lines are passed over up to LABEL far
    // Stops the test if GOTO did not start the search for its label; otherwise finding
    // seekinglabel false after the reset would prove nothing.
    ASSERT_TRUE(seekinglabel);

    ResetGameState();

    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(signin, nullptr);
    EXPECT_EQ(gamefrm, nullptr);
    EXPECT_EQ(readmailfrm, nullptr);
    EXPECT_EQ(currentplayer, 0);
    EXPECT_EQ(players[1].name.Get(), "");
    EXPECT_EQ(worldobjects[1].objectname.Get(), "");
    EXPECT_EQ(mapdata.mapname.Get(), "");
    EXPECT_EQ(monsterdb[1].monstername.Get(), "");
    EXPECT_EQ(cacheslots[1].picturepath, "");
    EXPECT_EQ(loadcount, 0);
    EXPECT_FALSE(attackmode);
    EXPECT_FALSE(keybusy);
    EXPECT_FALSE(inmessage);
    EXPECT_EQ(numberedvars[0], "");
    EXPECT_FALSE(seekinglabel);
    EXPECT_EQ(gotolabel, "");
    EXPECT_EQ(GetCommandRoutine("MSG"), own_msg);
}

}  // namespace
