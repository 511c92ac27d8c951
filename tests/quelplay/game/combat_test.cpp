/*
 * Checks an exchange of blows between the player and a monster, the death of either, and attacks
 * on squares without a monster. A test fills the monster square above the player, seeds the
 * program's generator and calls Attack, then reads the outcome from the message lines, the monster
 * grid and the player record. Expected damage comes from a second generator with the same seed,
 * which must be asked for the same bounds in the same order as Attack asks. Seeding comes before
 * Attack with no other draw between, or the two sequences would part.
 */
#include "quelplay/game/combat.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>

#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "quelplay/game/messagelog.h"
#include "quelplay/game/monsters.h"
#include "tests/quelplay/play_fixture.h"

namespace {

using quel::test::kGrassColour;
using quel::test::kMonsterColour;
using quel::test::kRock;
using quel::test::PlayTest;
using Strings = std::vector<std::string>;

class CombatTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        auto map = NewMap("Main");
        // The rock lies under each monster placed here, and is what Attack finds when the square
        // has no monster. It has to be on the map before EnterMain is given it.
        map->tiles[5][4].tileobject = kRock;
        EnterMain(*map);
        // Attack clears this flag but does not depend on it: several loops below attack again and
        // again without setting it, and still expect damage.
        attackmode = true;
    }
    // A monster above the player, at (5, 4).
    static formats::TMonster& Monster(int str, int defence, int hp) {
        // The reference is to the grid's own record, so a test reads the effect of Attack through
        // it. It also means that after a death it shows whatever the square holds then.
        formats::TMonster& m = monstergrid[5][4];
        m.monstername = "Rat";
        m.tilefile = "mon.bmp";
        m.str = str;
        m.defence = defence;
        m.hp = hp;
        // The square is used again on each pass of a loop, so lines left by an earlier monster
        // would otherwise run at this one's death.
        for (auto& line : m.commands) line.Clear();
        return m;
    }
    // The last n lines of the log with their colour numbers.
    static std::vector<std::pair<std::string, QColor>> Log(int n) {
        const Tgamefrm* f = GameWindow();
        const platform::Label* lines[] = {f->msgline1, f->msgline2, f->msgline3, f->msgline4,
                                          f->msgline5};
        std::vector<std::pair<std::string, QColor>> out;
        // Oldest first: msgline5 holds the newest message. With n = 3, i runs from 2 to 4, so
        // entry 0 is msgline3 and entry 2 is msgline5. n must lie between 0 and 5.
        for (int i = 5 - n; i < 5; ++i) out.push_back({lines[i]->Caption(), FontColour(*lines[i])});
        return out;
    }
};

// The draws an exchange makes, taken from a copy of the program's generator.
struct Draws {
    explicit Draws(uint32_t seed) : g(seed) {}
    // Gives 0 to n - 1, and 0 for a bound of zero or below, as the game's own draws do.
    int32_t operator()(int32_t n) { return g.Random(n); }
    platform::RandomGenerator g;
};

TEST_F(CombatTest, AnExchangeDrawsTheBlowThenTheStrikeBackAndShowsWhatHappened) {
    // Enough seeds to see hits and misses both ways.
    int hits = 0, misses = 0, struck = 0, dodged = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // Set anew on each pass, since the damage of the pass before would otherwise carry over
        // into the expected hit points.
        Player().strength = 7;
        Player().defence = 3;
        Player().hitpoints = 1000;
        formats::TMonster& m = Monster(6, 2, 500);
        platform::ProgramRandom().set_seed(seed);
        Draws draw(seed);
        const int attack = draw(7);
        const int defence = draw(2);
        // With strength 7 and defence 2 the attack is 0 to 6 and the defence 0 or 1. A draw of 4
        // and 1 is a blow of 3, leaving the monster 497 of its 500; 1 and 1 is a blow of 0, which
        // counts as a miss.
        const int blow = attack - defence;
        const int strike = draw(6);
        const int guard = draw(3);
        const int back = strike - guard;
        attackmode = true;

        Attack(0, -1);

        EXPECT_FALSE(attackmode);
        const auto log = Log(3);
        if (blow > 0) {
            ++hits;
            EXPECT_EQ(log[0].first,
                      "You attacked the Rat for " + std::to_string(blow) + " damage.");
            EXPECT_EQ(log[0].second, ColourOf(15));
        } else {
            ++misses;
            EXPECT_EQ(log[0].first, "You missed the Rat");
            EXPECT_EQ(log[0].second, ColourOf(10));
        }
        // A negative difference is a miss and must not heal, hence the floor of 0 here and for the
        // player below.
        const int hp = 500 - std::max(blow, 0);
        EXPECT_EQ(m.hp, hp);
        if (back > 0) {
            ++struck;
            EXPECT_EQ(log[1].first,
                      "The Rat attacked you for " + std::to_string(back) + " damage.");
            EXPECT_EQ(log[1].second, ColourOf(15));
        } else {
            ++dodged;
            EXPECT_EQ(log[1].first, "The Rat missed you completely");
            EXPECT_EQ(log[1].second, ColourOf(10));
        }
        EXPECT_EQ(Player().hitpoints, 1000 - std::max(back, 0));
        // The status line shows the monster's hit points after the blow.
        EXPECT_EQ(log[2].first, "Rat life - " + std::to_string(hp) + " HP");
        EXPECT_EQ(log[2].second, ColourOf(11));
    }
    // Without these counts the loop could pass with one of the branches above untested.
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0);
    EXPECT_GT(struck, 0);
    EXPECT_GT(dodged, 0);
}

// Each side's attack is drawn before the other's defence. The bounds differ,
// so a seed is found for which the two orders give different damage, both
// ways, and the damage shown must be that of the attack drawn first.
TEST_F(CombatTest, TheAttackIsDrawnBeforeTheDefenceBothWays) {
    constexpr int kStrength = 90, kMonsterDefence = 30, kMonsterStr = 80, kDefence = 20;
    uint32_t seed = 1;
    int blow = 0, back = 0;
    for (;; ++seed) {
        ASSERT_LT(seed, 10000u) << "no seed tells the two orders apart";
        Draws draw(seed);
        const int attack = draw(kStrength);
        const int defence = draw(kMonsterDefence);
        const int strike = draw(kMonsterStr);
        const int guard = draw(kDefence);
        // Starts the same sequence again, to see what damage would come out if the defence were
        // drawn first.
        Draws reversed(seed);
        const int defence_first = reversed(kMonsterDefence);
        const int attack_second = reversed(kStrength);
        const int guard_first = reversed(kDefence);
        const int strike_second = reversed(kMonsterStr);
        blow = attack - defence;
        back = strike - guard;
        // Both blows must land, because a miss shows no number to compare. Both must also differ
        // from the reversed result, so that a swap on either side alone makes the test fail.
        if (blow > 0 && back > 0 && blow != attack_second - defence_first &&
            back != strike_second - guard_first) {
            break;
        }
    }
    platform::ProgramRandom().set_seed(seed);
    Player().strength = kStrength;
    Player().defence = kDefence;
    Player().hitpoints = 1000;
    formats::TMonster& m = Monster(kMonsterStr, kMonsterDefence, 500);

    Attack(0, -1);

    const auto log = Log(3);
    EXPECT_EQ(log[0].first, "You attacked the Rat for " + std::to_string(blow) + " damage.");
    EXPECT_EQ(log[1].first, "The Rat attacked you for " + std::to_string(back) + " damage.");
    EXPECT_EQ(m.hp, 500 - blow);
    EXPECT_EQ(Player().hitpoints, 1000 - back);
}

struct NoHitCase {
    const char* name;
    int strength;      // the player's
    int str, defence;  // the monster's
};

// Zero or negative strengths on either side. Where the player has strength 5 the blow is at most
// 4, so the monster with 50 hit points lives to make its strike.
class NeverHits : public CombatTest, public ::testing::WithParamInterface<NoHitCase> {};

TEST_P(NeverHits, ABoundOfZeroOrBelowDrawsZero) {
    const NoHitCase& c = GetParam();
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        platform::ProgramRandom().set_seed(seed);
        Player().strength = uint16_t(c.strength);
        Player().hitpoints = 20;
        formats::TMonster& m = Monster(c.str, c.defence, 50);
        Attack(0, -1);
        // Only the side that cannot hit is checked; the other may land a blow or miss, depending
        // on the seed.
        if (c.strength == 0) {
            EXPECT_EQ(m.hp, 50);
            EXPECT_EQ(Log(3)[0].first, "You missed the Rat");
        }
        if (c.str <= 0) {
            EXPECT_EQ(Player().hitpoints, 20);
            EXPECT_EQ(Log(3)[1].first, "The Rat missed you completely");
        }
    }
}

void PrintTo(const NoHitCase& c, std::ostream* os) {
    *os << c.name;
}

// In the last case a defence of -7 must draw 0. A negative draw, taken away from an attack of 0,
// would turn the miss into a hit.
INSTANTIATE_TEST_SUITE_P(Bounds, NeverHits,
                         ::testing::Values(NoHitCase{"PlayerStrengthZero", 0, 3, 0},
                                           NoHitCase{"MonsterStrZero", 5, 0, 0},
                                           NoHitCase{"MonsterStrNegative", 5, -9, 0},
                                           NoHitCase{"NegativeDefenceIsNoDefence", 0, -1, -7}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CombatTest, AgainstDefenceZeroEveryRollAboveZeroHits) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        platform::ProgramRandom().set_seed(seed);
        Draws draw(seed);
        // The attack is the first draw, so one draw is enough here: the defence gives 0 and the
        // blow is the roll itself, 0 to 5. The monster's strength of 0 keeps the player unhurt
        // through all passes.
        const int roll = draw(6);
        formats::TMonster& m = Monster(0, 0, 100);
        Player().strength = 6;
        Attack(0, -1);
        EXPECT_EQ(m.hp, 100 - roll);
    }
}

// Outlives a single test, so each test that uses it clears it first.
std::vector<std::string> deathscript;

void RecordDeath(const std::string& text, const std::string&, const std::string&,
                 const std::string&) {
    // The dead monster's square is free while its script runs.
    deathscript.push_back(text + (monstergrid[5][4].monstername.Empty() ? " free" : " taken"));
}

// Stands in for a script command that fails halfway through a death script.
void FailDeath(const std::string&, const std::string&, const std::string&, const std::string&) {
    throw platform::Error("bad death line");
}

TEST_F(CombatTest, AMonsterWithoutHitPointsDiesAtTheFirstBlowEvenAMissAndRunsItsScript) {
    deathscript.clear();
    SetCommandRoutine("WRITENEWS", RecordDeath);
    for (int hp : {0, -5}) {
        deathscript.clear();
        // Strength 0 makes the blow 0, so the monster dies of having no hit points left and not of
        // any damage.
        Player().strength = 0;
        Player().hitpoints = 20;
        formats::TMonster& m = Monster(50, 0, hp);
        m.commands[1] = "WRITENEWS first";
        m.commands[3] = "WRITENEWS third";
        m.commands[50] = "WRITENEWS last";
        // Shown on its square, as a bump shows it.
        DrawMonster(5, 4);
        ASSERT_EQ(Pixel(5, 4), kMonsterColour);

        Attack(0, -1);

        // Two lines suffice: the kill is the newest message, with no life line after it.
        const auto log = Log(2);
        EXPECT_EQ(log[0].first, "You missed the Rat");
        EXPECT_EQ(log[1].first, "You killed the Rat");
        EXPECT_EQ(log[1].second, ColourOf(13));
        EXPECT_EQ(deathscript, (Strings{"first free", "third free", "last free"}));
        EXPECT_TRUE(monstergrid[5][4].monstername.Empty());
        EXPECT_EQ(Player().hitpoints, 20);  // a dead monster strikes no more
        EXPECT_NE(Pixel(5, 4), kMonsterColour);
        EXPECT_FALSE(attackmode);
    }
}

TEST_F(CombatTest, AnErrorInTheDeathScriptEndsTheExchangeWithTheMonsterGone) {
    deathscript.clear();
    SetCommandRoutine("WRITENEWS", RecordDeath);
    SetCommandRoutine("GOLD", FailDeath);
    formats::TMonster& m = Monster(0, 0, 0);
    m.commands[1] = "WRITENEWS before";
    m.commands[2] = "GOLD x";
    m.commands[3] = "WRITENEWS after";
    // Puts the monster on the screen first, so that the pixel check at the end can tell that the
    // redraw was not reached. The square is emptied before the script runs, but drawn again only
    // after it.
    DrawMonster(5, 4);
    EXPECT_THROW(Attack(0, -1), platform::Error);
    EXPECT_EQ(deathscript, Strings{"before free"});
    EXPECT_TRUE(monstergrid[5][4].monstername.Empty());
    EXPECT_EQ(Pixel(5, 4), kMonsterColour);  // not drawn again
}

// Takes the square while the script is running and fills all its command lines. If the script were
// read from the grid as it goes, its second line would record "wolf taken" instead of "rat taken".
void PlaceNewMonster(const std::string&, const std::string&, const std::string&,
                     const std::string&) {
    formats::TMonster& m = monstergrid[5][4];
    m.monstername = "Wolf";
    for (auto& line : m.commands) line = "WRITENEWS wolf";
}

TEST_F(CombatTest, TheDeathScriptRunsTheDeadMonstersLinesEvenWhenANewOneTakesItsSquare) {
    deathscript.clear();
    SetCommandRoutine("WRITENEWS", RecordDeath);
    SetCommandRoutine("MONSTERS", PlaceNewMonster);
    formats::TMonster& m = Monster(0, 0, 0);
    m.commands[1] = "MONSTERS 1";
    m.commands[2] = "WRITENEWS rat";
    Attack(0, -1);
    EXPECT_EQ(deathscript, Strings{"rat taken"});
}

TEST_F(CombatTest, AStrikeBackToExactlyZeroShowsNoDeathBelowZeroDoes) {
    // Player defence 0: the monster's damage is its draw alone.
    for (int start : {1, 0}) {
        for (uint32_t seed = 1;; ++seed) {
            Draws draw(seed);
            const int attack = draw(1);  // strength 1: always 0
            const int defence = draw(0);
            const int strike = draw(3);
            const int guard = draw(0);
            const int blow = attack - defence;
            const int back = strike - guard;
            // The strike is drawn from 0 to 2 and only 1 will do: it takes a player with 1 hit
            // point to exactly 0, and one with 0 to -1.
            if (blow <= 0 && back == 1) {
                platform::ProgramRandom().set_seed(seed);
                break;
            }
        }
        Player().strength = 1;
        Player().defence = 0;
        Player().hitpoints = start;
        Monster(3, 0, 10);
        Attack(0, -1);
        const auto log = Log(3);
        EXPECT_EQ(Player().hitpoints, start - 1);
        if (start - 1 == 0) {
            EXPECT_EQ(log[1].first, "The Rat attacked you for 1 damage.");
            EXPECT_EQ(log[2].first, "Rat life - 10 HP");
        } else {
            // The death message takes the place of the damage message, and the life line still
            // follows it.
            EXPECT_EQ(log[1].first, "Tester was killed by the Rat");
            EXPECT_EQ(log[1].second, ColourOf(12));
            EXPECT_EQ(log[2].first, "Rat life - 10 HP");
        }
    }
}

TEST_F(CombatTest, HitPointsStopAtTheBottomOfTheirRange) {
    Player().strength = 60000;
    Player().defence = 0;
    // One above the lowest value: a strike of 1 lands on the limit, and any larger one would
    // overflow if it were simply subtracted.
    Player().hitpoints = std::numeric_limits<int32_t>::min() + 1;
    formats::TMonster& m =
        Monster(std::numeric_limits<int32_t>::max(), -1, std::numeric_limits<int32_t>::min() + 1);
    platform::ProgramRandom().set_seed(3);
    Attack(0, -1);
    // The monster had no hit points to lose: it dies, whatever the blow.
    EXPECT_EQ(Log(1)[0].first, "You killed the Rat");
    // Brings the monster back with a name and hit points only. The loop relies on its huge
    // strength having stayed in the record, and on the player's strength of 0 to keep it alive.
    m.monstername = "Rat";
    m.hp = 100;
    for (uint32_t seed = 1; seed < 40 && Player().hitpoints != std::numeric_limits<int32_t>::min();
         ++seed) {
        Player().strength = 0;
        Attack(0, -1);
    }
    EXPECT_EQ(Player().hitpoints, std::numeric_limits<int32_t>::min());
}

TEST_F(CombatTest, AttackingASquareWithoutAMonsterTauntsItsObject) {
    const Strings taunts = {"Stupid Rock take this!", "Die Rock", "Eat me Rock",
                            "You attempt to attack the inanimate Rock",
                            "What did the Rock ever do to you?"};
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        platform::ProgramRandom().set_seed(seed);
        Draws draw(seed);
        // The text is drawn before the colour. A draw of 3 picks the fourth taunt, and a colour
        // draw of 6 gives colour 14, the highest.
        const int pick = draw(5) + 1;
        const int colour = draw(7) + 8;
        attackmode = true;
        const formats::TPlayerRecord before = Player();
        Attack(0, -1);
        EXPECT_EQ(LastMessage(), taunts[size_t(pick - 1)]);
        EXPECT_EQ(FontColour(*GameWindow()->msgline5), ColourOf(colour));
        EXPECT_GE(colour, 8);
        EXPECT_LE(colour, 14);
        EXPECT_FALSE(attackmode);
        // Compares the whole record, so a taunt that changed any of the player's fields would
        // show.
        EXPECT_EQ(std::memcmp(&before, &Player(), sizeof before), 0);
        seen.insert(LastMessage());
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(CombatTest, AttackingOffTheScreenFindsNothing) {
    // Squares count from 1 to 20 across and 1 to 16 down. Each case stands on one edge and attacks
    // outwards, so from (1, 5) the target is column 0.
    for (auto [x, y, dx, dy] :
         {std::array{1, 5, -1, 0}, {20, 5, 1, 0}, {5, 1, 0, -1}, {5, 16, 0, 1}}) {
        PlaceAt(x, y);
        attackmode = true;
        Attack(dx, dy);
        EXPECT_EQ(LastMessage(), kNothingToAttack);
        EXPECT_FALSE(attackmode);
    }
    EXPECT_EQ(Player().hitpoints, 20);
}

TEST_F(CombatTest, DyingLosesTheGoldInHandKeepsTheBankAndSaves) {
    // The second pass kills a player who is already dead but has gold in hand again; the outcome
    // must be the same.
    for (int time = 0; time < 2; ++time) {
        Player().goldinhand = 30;
        Die();
        EXPECT_TRUE(GameWindow()->diedimg->isVisibleTo(GameWindow()));
        EXPECT_EQ(LastMessage(), "You have died today. Push 'Q' to Quit");
        EXPECT_EQ(FontColour(*GameWindow()->msgline5), ColourOf(12));
        // Read from what Die saved, not from the record in memory.
        const formats::TPlayerRecord stored = StoredPlayer();
        EXPECT_EQ(stored.goldinhand, 0);
        EXPECT_EQ(stored.goldinbank, 70);
        EXPECT_FALSE(stored.alive);
    }
}

}  // namespace
