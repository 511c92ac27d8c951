// From the editor to the game through the files alone: a monster made in the
// editor is read by the game from mondb.dat and placed on a screen by the
// MONSTERS line of a map, carrying the death script written for it.
#include <string>

#include "editor_fixture.h"
#include "platform/core/text.h"
#include "quelplay/game/monsters.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/tokenizer.h"

namespace {

class RoundTrip : public quel::test::EditorTest {};

TEST_F(RoundTrip, MonsterAddedInTheEditorIsPlacedByAMapsMonstersLine) {
    WritePicture(game.Sub("default.bmp"), Qt::red);
    WritePicture(game.Sub("skeleton.bmp"), Qt::white);
    const std::string news = "NEWS \"The skeleton of the crypt crumbled to dust\"";

    // The author: a new world, reset, one monster with a picture and a death
    // script, then Close.
    Open();
    boxes.Ok();
    w->Button3->click();
    boxes.Type("Skeleton");
    w->Button1->click();
    boxes.Choose(game.Sub("skeleton.bmp"));
    w->Button4->click();
    w->hp->SetText("9");
    w->minlevel->SetText("2");
    w->maxlevel->SetText("4");
    w->commands->SetLines({news, "GOLD 10"});
    w->Button5->click();
    w->Button6->click();
    ASSERT_TRUE(boxes.Errors().empty());
    ASSERT_TRUE(boxes.Messages().empty());

    // The game: a map of ground squares whose start script places monsters.
    static formats::TMapRecord map;
    for (int x = 1; x <= formats::kMapColumns; ++x) {
        for (int y = 1; y <= formats::kMapRows; ++y) map.tiles[x][y].tileobject = 1;
    }
    map.defaulttile = 1;
    map.startscript[1].Set("MONSTERS 1");
    SaveMapFile(game.Sub("crypt.QVX"), map);

    LoadMonsterFile();
    const formats::TMonster& kind = ::monsterdb[1000];
    EXPECT_EQ(kind.monstername.Get(), "Skeleton");
    EXPECT_EQ(kind.tilefile.Get(), "skeleton.bmp");
    EXPECT_EQ(kind.hp, 9);
    EXPECT_EQ(kind.commands[1].Get(), news);
    EXPECT_EQ(kind.commands[2].Get(), "GOLD 10");

    LoadMapFile(game.Sub("crypt.QVX"), mapdata);
    const ScriptTokens line = Tokenize(mapdata.startscript[1].View());
    ASSERT_EQ(platform::UpperCase(line[0]), "MONSTERS");
    currentplayer = 1;
    players[1].level = 3;
    PlaceMonsters(platform::StrToInt(line[1]));
    int placed = 0;
    for (int x = 1; x <= formats::kMapColumns; ++x) {
        for (int y = 1; y <= formats::kMapRows; ++y) {
            const formats::TMonster& m = monstergrid[x][y];
            if (m.monstername.Empty()) continue;
            ++placed;
            EXPECT_EQ(m.monstername.Get(), "Skeleton");
            EXPECT_EQ(m.commands[1].Get(), news);
        }
    }
    EXPECT_EQ(placed, 1);
}

}  // namespace
