// The game window's keys, delivered as the window system delivers them.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "formats/worldfiles.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/windows/application.h"
#include "quelplay/game/combat.h"
#include "quelplay/game/messagelog.h"
#include "quelplay/game/squares.h"
#include "quelplay/loading.h"
#include "quelplay/picturecache.h"
#include "quelplay/script/variables.h"
#include "tests/quelplay/play_fixture.h"

namespace {

using quel::test::kRock;
using quel::test::kWall;
using quel::test::PlayTest;
using Strings = std::vector<std::string>;

// Starts each test with the player on (5, 5) of the map "Main", alive and with the keys free. The
// rock lies two squares above him.
class KeyboardTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        auto map = NewMap("Main");
        map->tiles[5][3].tileobject = kRock;
        EnterMain(*map);
    }
    // Compared before and after a key, the stamp shows whether the store was written, even if the
    // record in it reads the same.
    platform::ChangeStamp StoreStamp() const {
        return platform::FileChangeStamp(folder.Sub("DATA/crunch.dat"));
    }
};

// The square is where the player should end, not the step: from (5, 5), Up leads to (5, 4).
struct ArrowCase {
    const char* name;
    Qt::Key key;
    int x, y;
};

class Arrows : public KeyboardTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(Arrows, MoveOneSquareAndSaveThePlayer) {
    const ArrowCase& c = GetParam();
    Press(c.key);
    EXPECT_EQ(Player().posx, c.x);
    EXPECT_EQ(Player().posy, c.y);
    // Read back from the store, so the move must have been saved within the key press itself.
    const formats::TPlayerRecord stored = StoredPlayer();
    EXPECT_EQ(stored.posx, c.x);
    EXPECT_EQ(stored.posy, c.y);
    EXPECT_FALSE(keybusy);
}

// Googletest finds this by the type of its argument and prints the case's name in place of its raw
// bytes. It has to stay in the namespace of the type.
void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.name;
}

// The names become part of the test names, so they must differ and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, Arrows,
                         ::testing::Values(ArrowCase{"Up", Qt::Key_Up, 5, 4},
                                           ArrowCase{"Down", Qt::Key_Down, 5, 6},
                                           ArrowCase{"Left", Qt::Key_Left, 4, 5},
                                           ArrowCase{"Right", Qt::Key_Right, 6, 5}),
                         [](const auto& info) { return info.param.name; });

TEST_F(KeyboardTest, AArmsOneAttackAndTheNextArrowMovesAgain) {
    Press(Qt::Key_A);
    EXPECT_TRUE(attackmode);
    EXPECT_EQ(LastMessage(), "attack in direction...");
    EXPECT_EQ(FontColour(*GameWindow()->msgline5), ColourOf(14));
    Press(Qt::Key_A, Qt::ShiftModifier);  // Shift makes no difference
    // Index 3 is the line above the newest. The same text there shows that the second A logged a
    // line of its own; it also left the attack armed, as the next arrow proves.
    EXPECT_EQ(MessageLog()[3], "attack in direction...");
    Press(Qt::Key_Up);  // an attack on the empty square above: a taunt
    EXPECT_FALSE(attackmode);
    EXPECT_EQ(Player().posy, 5);
    Press(Qt::Key_Up);
    EXPECT_EQ(Player().posy, 4);
}

// The rat stands on (5, 4), directly above the player. Its 1000 hit points let it outlive the
// blow, so there is a remaining life to report.
TEST_F(KeyboardTest, AnArmedAttackOnAMonsterIsOneExchange) {
    formats::TMonster& m = monstergrid[5][4];
    m.monstername = "Rat";
    m.tilefile = "mon.bmp";
    m.hp = 1000;
    m.str = 0;
    Press(Qt::Key_A);
    Press(Qt::Key_Up);
    // m refers to the grid itself, so the expected text takes the hit points left after the blow,
    // whatever the damage was.
    EXPECT_EQ(LastMessage(), "Rat life - " + std::to_string(m.hp) + " HP");
    EXPECT_EQ(Player().posy, 5);
}

TEST_F(KeyboardTest, BelowOneHitPointEveryKeyDiesAgainAndArrowsDoNothing) {
    Player().hitpoints = 0;
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_A, Qt::Key_Shift, Qt::Key_Left}) {
        // Filled again before every key, so that the loss of the gold shows this press ran the
        // death anew and not just the first one.
        Player().goldinhand = 12;
        Press(key);
        EXPECT_EQ(LastMessage(), "You have died today. Push 'Q' to Quit") << key;
        EXPECT_EQ(Player().goldinhand, 0);
        EXPECT_FALSE(Player().alive);
        EXPECT_EQ(Player().posx, 5);
        EXPECT_EQ(Player().posy, 5);
        EXPECT_FALSE(attackmode);
    }
    // The loop changed the gold in memory only; the zero in the store comes from the save that
    // ends a key.
    EXPECT_EQ(StoredPlayer().goldinhand, 0);
    Press(Qt::Key_Q);
    EXPECT_TRUE(platform::ProgramClosing());
    EXPECT_FALSE(StoredPlayer().alive);
}

TEST_F(KeyboardTest, BackspaceRevivesUnlessTheMaximumIsZero) {
    Player().hitpoints = -3;
    // Hit points below one do not mark the player dead by themselves; the next key does, and it
    // does not move him.
    Press(Qt::Key_Right);
    ASSERT_FALSE(Player().alive);
    ASSERT_TRUE(GameWindow()->diedimg->isVisibleTo(GameWindow()));

    Press(Qt::Key_Backspace);
    EXPECT_TRUE(Player().alive);
    // Revival restores the maximum, which is 20 here.
    EXPECT_EQ(Player().hitpoints, 20);
    EXPECT_FALSE(GameWindow()->diedimg->isVisibleTo(GameWindow()));
    Press(Qt::Key_Right);
    EXPECT_EQ(Player().posx, 6);

    // With a maximum of zero the revival gives zero hit points, which is below one again.
    Player().maxhitpoints = 0;
    Player().hitpoints = 0;
    Press(Qt::Key_Backspace);
    // Revived with no hit points: the death comes again in the same press.
    EXPECT_FALSE(Player().alive);
    EXPECT_EQ(LastMessage(), "You have died today. Push 'Q' to Quit");
    EXPECT_TRUE(GameWindow()->diedimg->isVisibleTo(GameWindow()));
}

TEST_F(KeyboardTest, QSavesAndEndsTheProgram) {
    Form1->Show();
    // Changed in memory only, so finding 77 in the store proves that Q saved before the program
    // ended.
    Player().experience = 77;
    Press(Qt::Key_Q);
    EXPECT_TRUE(platform::ProgramClosing());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(StoredPlayer().experience, 77);
    EXPECT_FALSE(keybusy);
}

TEST_F(KeyboardTest, AnyOtherKeyRefreshesTheStatisticsAndSaves) {
    Player().goldinhand = 4321;
    Press(Qt::Key_Shift);
    EXPECT_EQ(GameWindow()->s_goldinhand->Caption(), "4321");
    EXPECT_EQ(StoredPlayer().goldinhand, 4321);
}

// A TALK as the dialogue commands run it: it waits for Enter. The keys a
// person presses meanwhile are queued before the wait starts.
std::vector<Qt::Key> keysduringwait;
// Runs inside the key press that led the player onto the square. WaitUntil handles the queued keys
// in a loop of its own until one of them clears the flag, so keysduringwait must hold a Return or
// the wait never ends. The flag has to be set first, or the wait would be over at once.
void TalkAndWait(const std::string&, const std::string&, const std::string&, const std::string&) {
    waitingforkey = true;
    for (Qt::Key key : keysduringwait) PlayTest::Post(key);
    platform::WaitUntil([] { return !waitingforkey; });
}

TEST_F(KeyboardTest, DuringATalkWaitOnlyEnterPasses) {
    SetCommandRoutine("TALK", TalkAndWait);
    // The square to the right of the player; its command runs when he steps on it. The map in
    // memory is changed, so no new entry is needed.
    mapdata.tiles[6][5].data = "TALK hello";
    keysduringwait = {Qt::Key_Q, Qt::Key_Up, Qt::Key_A, Qt::Key_Return};
    Press(Qt::Key_Right);
    EXPECT_FALSE(waitingforkey);
    // Q, Up and A came before the Return and were swallowed: the program runs on, no attack is
    // armed, and the player is still in row 5.
    EXPECT_FALSE(platform::ProgramClosing());
    EXPECT_FALSE(attackmode);
    EXPECT_EQ(Player().posx, 6);
    EXPECT_EQ(Player().posy, 5);
    EXPECT_FALSE(keybusy);
    // Once the wait is over, the same key works again.
    Press(Qt::Key_Q);
    EXPECT_TRUE(platform::ProgramClosing());
}

TEST_F(KeyboardTest, AWaitOutsideAKeySkipsToTheEndOfTheKeyAndSaves) {
    // As a start-up script's TALK leaves it while the window is being shown.
    waitingforkey = true;
    Player().goldinhand = 99;
    Press(Qt::Key_Up);
    EXPECT_EQ(Player().posy, 5);
    // The arrow did not move him, but the press still ended with a save.
    EXPECT_EQ(StoredPlayer().goldinhand, 99);
    Press(Qt::Key_Q);
    EXPECT_FALSE(platform::ProgramClosing());
    // Return only ends the wait; the Up pressed earlier is not made good afterwards.
    Press(Qt::Key_Return);
    EXPECT_FALSE(waitingforkey);
    EXPECT_EQ(Player().posy, 5);
}

TEST_F(KeyboardTest, KeysQueuedDuringAnActionAreDropped) {
    mapdata.tiles[6][5].data = "TALK x";
    SetCommandRoutine("TALK", TalkAndWait);
    // The first three Rights fall into the wait and are ignored there. The two after Return
    // outlast it; if they were kept, the player could walk on from column 6 to column 8.
    keysduringwait = {Qt::Key_Right,  Qt::Key_Right, Qt::Key_Right,
                      Qt::Key_Return, Qt::Key_Right, Qt::Key_Right};
    Press(Qt::Key_Right);
    // The repeats after Enter were still queued when the action ended.
    EXPECT_EQ(Player().posx, 6);
}

void Fails(const std::string&, const std::string&, const std::string&, const std::string&) {
    throw platform::Error("The number is bad");
}

// The step comes before the square's command, so the player stays on (6, 5) though the command
// fails, but the save at the end of the key is skipped. The next key must work as usual and saves
// what the failed one left in memory.
TEST_F(KeyboardTest, AnErrorEndsTheKeyWithTheErrorBoxAndFreesTheGuard) {
    SetCommandRoutine("GOLD", Fails);
    mapdata.tiles[6][5].data = "GOLD x";
    const platform::ChangeStamp before = StoreStamp();
    Player().goldinhand = 5;
    Press(Qt::Key_Right);
    // The box adds the full stop that the error's text lacks.
    EXPECT_EQ(dialogs.Errors(), Strings{"The number is bad."});
    EXPECT_FALSE(keybusy);
    EXPECT_TRUE(StoreStamp() == before);  // no save
    EXPECT_EQ(Player().posx, 6);
    Press(Qt::Key_Down);
    EXPECT_EQ(Player().posy, 6);
    EXPECT_EQ(StoredPlayer().goldinhand, 5);
}

TEST_F(KeyboardTest, OneShowsAndHidesTheCacheWindowAndTheKeypadOneDoesNot) {
    GameWindow()->Show();
    Press(Qt::Key_1);
    EXPECT_TRUE(cachefrm->Visible());
    // Both keys carry the code Key_1; only the keypad modifier tells them apart.
    Press(Qt::Key_1, Qt::KeypadModifier);
    EXPECT_TRUE(cachefrm->Visible());
    Press(Qt::Key_1);
    EXPECT_FALSE(cachefrm->Visible());
}

// Keys that act on nothing of their own still pass the guard: a dead player
// dies again and the record is saved, whatever key he presses.
struct PlainKeyCase {
    // The modifiers belong to the case because keypad keys share their codes with the main keys,
    // as Key_Plus does.
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class PlainKeys : public KeyboardTest, public ::testing::WithParamInterface<PlainKeyCase> {};

TEST_P(PlainKeys, ReachTheDeathHandlingAndTheSave) {
    const PlainKeyCase& c = GetParam();
    // Death and save leave marks of their own, which makes them a good probe for keys with no
    // visible effect: 12 gold must become 0 both in memory and in the store.
    Player().hitpoints = 0;
    Player().goldinhand = 12;
    Press(c.key, c.modifiers);
    EXPECT_EQ(LastMessage(), "You have died today. Push 'Q' to Quit");
    EXPECT_FALSE(Player().alive);
    EXPECT_EQ(StoredPlayer().goldinhand, 0);
    EXPECT_FALSE(StoredPlayer().alive);
    EXPECT_FALSE(keybusy);
}

void PrintTo(const PlainKeyCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PlainKeys,
    ::testing::Values(PlainKeyCase{"Period", Qt::Key_Period, Qt::NoModifier},
                      PlainKeyCase{"Comma", Qt::Key_Comma, Qt::NoModifier},
                      PlainKeyCase{"Question", Qt::Key_Question, Qt::ShiftModifier},
                      PlainKeyCase{"Quote", Qt::Key_Apostrophe, Qt::NoModifier},
                      PlainKeyCase{"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier},
                      PlainKeyCase{"KeypadMinus", Qt::Key_Minus, Qt::KeypadModifier},
                      PlainKeyCase{"KeypadTimes", Qt::Key_Asterisk, Qt::KeypadModifier},
                      PlainKeyCase{"KeypadDivide", Qt::Key_Slash, Qt::KeypadModifier},
                      PlainKeyCase{"CapsLock", Qt::Key_CapsLock, Qt::NoModifier},
                      PlainKeyCase{"Pause", Qt::Key_Pause, Qt::NoModifier},
                      PlainKeyCase{"AccentedLetter", Qt::Key_Eacute, Qt::NoModifier},
                      PlainKeyCase{"UnknownKey", Qt::Key_unknown, Qt::NoModifier}),
    [](const auto& info) { return info.param.name; });

// Shift, Ctrl and Alt leave key 1 what it is, whatever character it types.
struct KeyOneCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class KeyOne : public KeyboardTest, public ::testing::WithParamInterface<KeyOneCase> {};

TEST_P(KeyOne, ShowsAndHidesTheCacheWindow) {
    const KeyOneCase& c = GetParam();
    GameWindow()->Show();
    Press(c.key, c.modifiers);
    // The window is made at the first press of the key, so the pointer is checked before it is
    // used.
    ASSERT_TRUE(cachefrm);
    EXPECT_TRUE(cachefrm->Visible());
    Press(c.key, c.modifiers);
    EXPECT_FALSE(cachefrm->Visible());
}

void PrintTo(const KeyOneCase& c, std::ostream* os) {
    *os << c.name;
}

// On a US keyboard Shift turns the 1 into an exclamation mark, and Qt then reports Key_Exclam; it
// must still count as key 1.
INSTANTIATE_TEST_SUITE_P(Keys, KeyOne,
                         ::testing::Values(KeyOneCase{"Shift", Qt::Key_Exclam, Qt::ShiftModifier},
                                           KeyOneCase{"Ctrl", Qt::Key_1, Qt::ControlModifier},
                                           KeyOneCase{"Alt", Qt::Key_1, Qt::AltModifier},
                                           KeyOneCase{"CtrlShift", Qt::Key_Exclam,
                                                      Qt::ControlModifier | Qt::ShiftModifier}),
                         [](const auto& info) { return info.param.name; });

// A window manager hands the focus to a window as it is mapped; this stand-in
// hands it to another window whenever the watched one is shown.
class FocusThief : public QObject {
public:
    // The thief is shown before the filter goes in, so that it is ready to take the focus at the
    // first show of the watched window. Qt drops the filter by itself when this object is
    // destroyed.
    explicit FocusThief(QWidget* watched) : thief_(std::make_unique<QWidget>()) {
        thief_->resize(50, 50);
        thief_->show();
        watched->installEventFilter(this);
    }
    QWidget* Thief() const { return thief_.get(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) thief_->activateWindow();
        // False passes the event on, so the watched window still shows as usual.
        return false;
    }

private:
    std::unique_ptr<QWidget> thief_;
};

// The game window is really shown and active here, which the other key tests do not require. If it
// is not active, the failed assertion in SetUp keeps the test body from running.
class KeyboardFocus : public KeyboardTest {
protected:
    void SetUp() override {
        KeyboardTest::SetUp();
        GameWindow()->Show();
        Settle();
        ASSERT_EQ(QApplication::activeWindow(), GameWindow());
    }
    static void Settle() {
        // Handling one round of events may queue more, such as a change of the active window, so a
        // single round is not enough.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
};

TEST_F(KeyboardFocus, TheGameWindowHasTheKeysAfterEveryMapEntry) {
    EXPECT_TRUE(LoadingWindow()->TakesNoFocus());
    // From here on, showing the loading window hands the focus away, and the map entry has to
    // bring it back.
    FocusThief thief(LoadingWindow());
    // Saved before the link is used, because the entry reads the map from its file.
    SaveMap("second", *NewMap("Second"));
    Link(mapdata, 6, 5, "second", 3, 3);
    Press(Qt::Key_Right);  // through the link
    ASSERT_EQ(Player().currentmap.Get(), "second");
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), GameWindow());
    Press(Qt::Key_Home);
    ASSERT_EQ(Player().currentmap.Get(), "main");
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), GameWindow());
    // Home keeps the square the player had on the other map, so his column is read here instead of
    // being assumed to be 5.
    const int32_t x = Player().posx;
    Press(Qt::Key_Right);
    EXPECT_EQ(Player().posx, x + 1);
}

TEST_F(KeyboardFocus, TheGameWindowKeepsTheKeysAfterKeyOne) {
    // This press has to come before the thief, which needs an existing window to watch.
    Press(Qt::Key_1);  // made and shown the first time
    ASSERT_TRUE(cachefrm->Visible());
    EXPECT_TRUE(cachefrm->TakesNoFocus());
    FocusThief thief(cachefrm);
    Press(Qt::Key_1);
    // The press before hid the window; this one shows it again, and that show is when the thief
    // strikes.
    Press(Qt::Key_1);
    ASSERT_TRUE(cachefrm->Visible());
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), GameWindow());
    // Being active is not enough: Qt delivers keys to the widget that has the focus.
    EXPECT_EQ(QApplication::focusWidget(), GameWindow());
}

TEST_F(KeyboardTest, HomeTakesThePlayerToMainAtTheSameSquare) {
    SaveMap("second", *NewMap("Second"));
    Player().currentmap = "second";
    EnterMap();
    // Moved in memory only, to a square that differs from the start at (5, 5), so that keeping it
    // can be told from a reset.
    Player().posx = 9;
    Player().posy = 2;
    Press(Qt::Key_Home);
    EXPECT_EQ(Player().currentmap.Get(), "main");
    EXPECT_EQ(mapdata.mapname.Get(), "Main");
    EXPECT_EQ(Player().posx, 9);
    EXPECT_EQ(Player().lastx, 9);
    // The player must also be drawn there on the new map, not just recorded there.
    EXPECT_EQ(Pixel(9, 2), quel::test::kPlayerColour);
}

TEST_F(KeyboardTest, EndPutsThePlayerOnAFreeSquareNeverInTheLastColumnOrRow) {
    // A whole row of walls gives the random choice squares that it has to reject.
    for (int x = 1; x <= 20; ++x) mapdata.tiles[x][2].tileobject = kWall;
    // Fixed seeds make the run repeatable, and forty of them try many squares; each press starts
    // from where the last one put the player.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        platform::ProgramRandom().set_seed(seed);
        Press(Qt::Key_End);
        EXPECT_EQ(LastMessage(), "Character Relocated");
        EXPECT_EQ(FontColour(*GameWindow()->msgline5), QColor(255, 255, 255));
        EXPECT_TRUE(CanEnter(Player().posx, Player().posy));
        // The map has 20 columns and 16 rows, so 19 and 15 are the highest allowed.
        EXPECT_LT(Player().posx, 20);
        EXPECT_LT(Player().posy, 16);
        // The last square moves along with the player, so nothing points back to where he stood
        // before.
        EXPECT_EQ(Player().lastx, Player().posx);
        EXPECT_EQ(Player().lasty, Player().posy);
    }
}

TEST_F(KeyboardTest, DeleteSetsTheCharm) {
    Press(Qt::Key_Delete);
    EXPECT_EQ(Player().charm, 110);
}

TEST_F(KeyboardTest, InsertReloadsThePlayersWorldObjects) {
    // Only the table in memory is changed; w.wof still says Rock, and the reload must bring that
    // back.
    worldobjects[kRock].objectname = "Changed";
    Press(Qt::Key_Insert);
    EXPECT_EQ(worldobjects[kRock].objectname.Get(), "Rock");
    EXPECT_TRUE(dialogs.Errors().empty());

    // A world name leading out of the game folder is no file of it.
    Player().worldname = "../w";
    Press(Qt::Key_Insert);
    // The refusal ends in the error box, and the key guard is free again afterwards.
    EXPECT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_FALSE(keybusy);
}

// A link planted under the world file's own name, leading to a world outside
// the game folder: the key reads nothing there.
TEST_F(KeyboardTest, InsertReadsNoWorldThroughALinkLeadingOut) {
    quel::test::TempDir outside;
    // A copy that differs only in the rock's name, so a read through the link would show as
    // "Outside".
    auto elsewhere = std::make_unique<formats::TWorldObjectTable>(worldobjects);
    (*elsewhere)[kRock].objectname = "Outside";
    SaveWorldObjectFile(outside.Sub("w.wof"), *elsewhere);
    // The real file has to go first, since create_symlink fails when the name is taken.
    std::filesystem::remove(folder.Sub("w.wof"));
    std::filesystem::create_symlink(outside.Sub("w.wof"), folder.Sub("w.wof"));
    Press(Qt::Key_Insert);
    // The table keeps its old contents when the reload is refused.
    EXPECT_EQ(worldobjects[kRock].objectname.Get(), "Rock");
    EXPECT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_FALSE(keybusy);
}

}  // namespace
