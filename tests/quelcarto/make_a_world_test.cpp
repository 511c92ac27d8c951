// The README's worked example, followed step by step in the map editor on a
// copy of the built game folder: the game enters the saved map, runs its
// start-up line, shows the well's line when the player bumps into it, and the
// world check finds nothing wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelcarto/mapwindow.h"
#include "quelcarto/startupscript.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/movement.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/title.h"
#include "tests/quelplay/worldcheck.h"

namespace {

TEST(MakeAWorld, TheReadmesWellIsMadeInTheEditorAndEnteredByTheGame) {
    quel::test::GameFolder game;
    quel::test::CopyBuiltGame(game);
    quelcarto::CreateEditorWindows();
    using quelcarto::Form1;
    platform::DialogScript boxes;

    // Load WorldObjects from the list's right-click menu, then New Map.
    boxes.Choose(game.Sub("Quelplay.wof"));
    Form1->LoadWorldObjects1Click();
    Form1->newmapbtnClick();
    const std::vector<std::string> names = Form1->worldobjectlist->Items();
    const auto sign = std::find(names.begin(), names.end(), "Signpost");
    ASSERT_NE(sign, names.end());
    Form1->worldobjectlist->SetItemIndex(int(sign - names.begin()));
    quelcarto::cursorx = 10;
    quelcarto::cursory = 8;
    char place = 'z';
    Form1->FormKeyPress(place);
    Form1->Edit5->SetText("MSG \"The well is dry.\" 14");
    Form1->enterbuttondataClick();
    quelcarto::cursorx = 10;
    quelcarto::cursory = 16;
    Form1->Edit4->SetText("main");
    Form1->enterbtnmapClick();
    Form1->Edit2->SetText("10");
    Form1->xenterbtnClick();
    Form1->Edit3->SetText("15");
    Form1->enterbtnyClick();
    Form1->Button2Click();
    quelcarto::editor2frm->script->SetLines({"MSG \"A quiet glade.\" 11"});
    quelcarto::editor2frm->Button1Click();
    boxes.Type("10").Type("12");
    Form1->Button4Click();
    Form1->Button5Click();
    boxes.Choose(game.Sub("well"));
    Form1->savemapbtnClick();
    ASSERT_TRUE(platform::FileExists(game.Sub("well.QVX")));

    // The game enters it at its arrival square; the player bumps the well.
    CreateGameWindows();
    InstallCommandRoutines();
    ClearPlayerStore();
    currentplayer = 1;
    ASSERT_TRUE(InitPlayerRecord(1, "Guest", "pw", "M", "male1.bmp"));
    formats::TPlayerRecord& p = players[1];
    p.currentmap = "main";
    p.posx = 10;
    p.posy = 12;
    EnterMap();
    RunScriptLine("SCREEN well");
    EXPECT_EQ(p.currentmap.Get(), "well");
    EXPECT_EQ(GameWindow()->msgline5->Caption(), "A quiet glade.");
    EXPECT_EQ(p.posx, 10);
    EXPECT_EQ(p.posy, 12);
    for (int step = 0; step < 4; ++step) MovePlayer(0, -1);  // the last one bumps it
    EXPECT_EQ(p.posy, 9);
    EXPECT_EQ(GameWindow()->msgline5->Caption(), "The well is dry.");
    EXPECT_TRUE(boxes.Errors().empty());

    const auto faults = quel::test::CheckWorld();
    EXPECT_TRUE(faults.empty()) << faults.front();
}

}  // namespace
