// Hostile script lines from the shared game folder, played through the game
// window: the player steps onto a square whose line runs them (directly, or
// through the start script of the map it leads to). Each action must end
// within seconds, with at most one box, within a bound of memory, and the
// window must take the next key as usual.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "quelplay/game/world.h"
#include "quelplay/script/tokenizer.h"
#include "quelplay/script/variables.h"
#include "tests/quelplay/play_fixture.h"

namespace {

using quel::test::kGrass;
using quel::test::kRock;
using quel::test::PlayTest;

// Peak memory an action may add over what the process held before it.
constexpr long kMemoryBoundKiB = 256 * 1024;
// Seconds an action may run before the watchdog ends the test program.
constexpr unsigned kWatchdogSeconds = 20;

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The ground squares of the range monsters and objects are placed in.
int CountInRange(const std::function<bool(int, int)>& holds) {
    int n = 0;
    for (int x = 1; x < 20; ++x) {
        for (int y = 1; y < 16; ++y) n += holds(x, y);
    }
    return n;
}

const std::string kNinety(90, 'x');
const std::string kTenfold = "SET 1 %1%%1%%1%%1%%1%%1%%1%%1%%1%%1%";

struct HostileCase {
    const char* name;
    std::string square;                   // the line of the square stepped onto
    std::vector<std::string> trapscript;  // start script of the map "trap"
    std::vector<std::string> growscript;  // SCRIPTS\grow.txt
    size_t boxes;                         // boxes the action shows
    std::function<void(const std::vector<std::string>& ran)> check;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> Growth() {
    std::vector<std::string> lines{"SET 1 " + kNinety};
    for (int i = 0; i < 5; ++i) lines.push_back(kTenfold);
    lines.push_back("MSG never");
    return lines;
}

bool EveryGroundSquareHoldsAMonster() {
    return CountInRange([](int x, int y) {
               return mapdata.tiles[x][y].tileobject == mapdata.defaulttile &&
                      monstergrid[x][y].monstername.Empty();
           }) == 0;
}

const HostileCase kCases[] = {
    {"MonstersByTheBillion",
     "SCREEN trap",
     {"MONSTERS 2000000000", "MSG placed"},
     {},
     0,
     [](const std::vector<std::string>& ran) {
         EXPECT_EQ(ran, std::vector<std::string>{"trap placed"});
         EXPECT_TRUE(EveryGroundSquareHoldsAMonster());
     }},
    {"MonstersOfOneRareKindFromASquare",
     "MONSTERS 2147483647",
     {},
     {},
     0,
     [](const std::vector<std::string>&) {
         EXPECT_TRUE(EveryGroundSquareHoldsAMonster());
         EXPECT_EQ(monstergrid[3][3].monstername.Get(), "Rare");
     }},
    {"FillByTheBillion",
     "SCREEN trap",
     {"FILL Rock 2000000000", "MSG filled"},
     {},
     0,
     [](const std::vector<std::string>& ran) {
         EXPECT_EQ(ran, std::vector<std::string>{"trap filled"});
         // Every square that could be entered is rock now.
         EXPECT_EQ(
             CountInRange([](int x, int y) { return mapdata.tiles[x][y].tileobject == kGrass; }),
             0);
     }},
    {"FillWithWhatTheScreenShowsFromASquare",
     "FILL Grass 2000000000",
     {},
     {},
     0,
     [](const std::vector<std::string>&) {
         EXPECT_EQ(
             CountInRange([](int x, int y) { return mapdata.tiles[x][y].tileobject == kGrass; }),
             19 * 15);
     }},
    {"AVariableGrowingTenfoldALine",
     "SCREEN trap",
     Growth(),
     {},
     1,
     [](const std::vector<std::string>& ran) {
         EXPECT_TRUE(ran.empty());
         EXPECT_LE(numberedvars[0].size(), kMaxScriptLineLength);
     }},
    {"AVariableGrowingInAScriptFile",
     "SCREEN trap",
     {"EXTERNAL grow.txt", "MSG after"},
     Growth(),
     1,
     [](const std::vector<std::string>& ran) {
         EXPECT_EQ(ran, std::vector<std::string>{"trap after"});
         EXPECT_LE(numberedvars[0].size(), kMaxScriptLineLength);
     }},
    {"AStartScriptGoingToAMissingMap",
     "SCREEN trap",
     {"MSG start", "SCREEN nosuch", "MSG never"},
     {},
     1,
     [](const std::vector<std::string>& ran) {
         EXPECT_EQ(ran, std::vector<std::string>{"trap start"});
     }},
    {"AStartScriptGoingToAMapWithoutItsObjects",
     "SCREEN trap",
     {"MSG start", "ENTERMAP broken", "MSG never"},
     {},
     1,
     [](const std::vector<std::string>& ran) {
         EXPECT_EQ(ran, std::vector<std::string>{"trap start"});
     }},
};

class HostileScript : public PlayTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileScript, EndsSoonWithAtMostOneBoxAndTheWindowAnswers) {
    const HostileCase& c = GetParam();
    // Monster kinds: one of the thousand fits the player's level.
    monsterdb[777].monstername = "Rare";
    monsterdb[777].tilefile = "mon.bmp";
    monsterdb[777].minlevel = 0;
    monsterdb[777].maxlevel = 255;
    auto trap = NewMap("Trap");
    for (size_t i = 0; i < c.trapscript.size(); ++i)
        trap->startscript[int(i) + 1] = c.trapscript[i];
    SaveMap("trap", *trap);
    // A map whose world object file is not there: it cannot be entered.
    auto broken = NewMap("Broken");
    broken->objectfile = "nowhere.wof";
    broken->startscript[1] = "SCREEN broken";
    SaveMap("broken", *broken);
    std::string grow;
    for (const std::string& line : c.growscript) grow += line + "\r\n";
    quel::test::WriteText(folder.Sub("SCRIPTS/grow.txt"), grow);

    auto main = NewMap("Main");
    main->tiles[6][5].data = c.square;
    EnterMain(*main);
    PlaceAt(5, 5);

    const long before = PeakKiB();
    alarm(kWatchdogSeconds);  // an action that runs on ends the test program
    Press(Qt::Key_Right);
    alarm(0);
    EXPECT_LE(PeakKiB() - before, kMemoryBoundKiB);
    EXPECT_EQ(dialogs.shown().size(), c.boxes);
    c.check(ran());

    // The window takes the next key: its action runs and saves the player.
    Press(Qt::Key_Delete);
    EXPECT_EQ(StoredPlayer().charm, 110);
}

INSTANTIATE_TEST_SUITE_P(Scripts, HostileScript, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
