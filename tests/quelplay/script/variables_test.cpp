/*
 * Checks the lookup that script lines use to read and write variables by name. A name is tried as
 * a built-in key or numbered variable first, then in the player's two day lists, and a name found
 * nowhere reads FALSE. The fixture fills the globals behind these lookups: the record in slot 1, a
 * few world objects and one map square. Tables of rows cover the keys, the numbers that fail to
 * convert and the positions without an object; the last tests follow how the 40-entry day lists
 * fill, shift and match names.
 */
#include "quelplay/script/variables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/records.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "tests/common/sampleplayer.h"

namespace {

formats::TPlayerRecord& Me() {
    return players[1];
}

// A signed-in new player (slot 1) standing on square (3, 4), which shows a
// passable object named "Grass"; object 7 is the weapon "Sword" of strength 12.
class ScriptVarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        currentplayer = 1;
        formats::TPlayerRecord& p = Me();
        // Tests expect 20 hitpoints and level 1 without setting them, so those values have to come
        // from this sample record.
        quel::test::MakeSamplePlayer(p, "Aldo");
        p.gender = "M";
        p.goldinhand = 5;
        p.weaponnum = 7;
        p.posx = 3;
        p.posy = 4;
        worldobjects[2].passable = 1;
        worldobjects[2].objectname = "Grass";
        worldobjects[2].objectdata = "MSG hello";
        // Negative on purpose: ITEM.AMOUNT must read back with its sign.
        worldobjects[2].amount = -3;
        worldobjects[7].objectname = "Sword";
        worldobjects[7].amount = 12;
        worldobjects[255].objectname = "Fists";
        worldobjects[255].amount = 1;
        mapdata.tiles[3][4].tileobject = 2;
    }
    // Collects the message boxes shown, so a test can demand an exact text or that there were
    // none.
    platform::DialogScript dialogs;
};

// Only letter case is ignored. A trailing blank or an extra letter makes a different name, and an
// unknown name reads FALSE instead of raising an error.
TEST_F(ScriptVarsTest, KeysIgnoreCaseButNotBlanks) {
    EXPECT_EQ(GetVar("hitpoints"), "20");
    EXPECT_EQ(GetVar("GOLDINHAND"), "5");
    EXPECT_EQ(GetVar("Level"), "1");
    EXPECT_EQ(GetVar("LEVEL "), "FALSE");
    EXPECT_EQ(GetVar("GOLDINHANDS"), "FALSE");
}

// Each key reaches its own field: the value written lands in the field named
// in the row and reads back through the key as expected.
struct KeyCase {
    const char* name;
    const char* key;
    const char* value;
    const char* reads;
    // Reads the record directly, without GetVar, so a key that wrote and read the same wrong field
    // would still fail.
    std::function<std::string(const formats::TPlayerRecord&)> field;
};

// The wide signed parameter takes the record's signed and unsigned fields without changing their
// value: gold of -1 stays -1 and a byte of 255 stays 255.
std::string Num(int64_t v) {
    return std::to_string(v);
}

// Text is cut to the field: 25 letters written to NAME leave 20. Numbers are converted as signed
// 32-bit values and then cut to the field's width, so 70000 becomes 70000 - 65536 = 4464 in 16
// bits, 300 becomes 300 - 256 = 44 in a byte, and -1 becomes 255 or 65535. A leading $ or 0x means
// hexadecimal, and $FFFFFFFF lands as -1. Flags are set by the word TRUE in any case; other text,
// even 1 or yes, clears them.
const KeyCase kKeyCases[] = {
    {"Name", "NAME", "Bertram", "Bertram", [](auto& p) { return p.name.Get(); }},
    {"NameCut", "NAME", "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST",
     [](auto& p) { return p.name.Get(); }},
    {"Password", "password", "secret123", "secret12", [](auto& p) { return p.password.Get(); }},
    {"GenderCut", "GENDER", "FM", "F", [](auto& p) { return p.gender.Get(); }},
    {"HitpointsNegative", "HITPOINTS", "-5", "-5", [](auto& p) { return Num(p.hitpoints); }},
    {"MaxHitpointsWraps", "MAXHITPOINTS", "70000", "4464",
     [](auto& p) { return Num(p.maxhitpoints); }},
    {"Alignment", "ALIGNMENT", "-2147483648", "-2147483648",
     [](auto& p) { return Num(p.alignment); }},
    {"GoldHex", "GOLDINHAND", "$FFFFFFFF", "-1", [](auto& p) { return Num(p.goldinhand); }},
    {"GoldLeadingBlanks", "GOLDINHAND", "  +17", "17", [](auto& p) { return Num(p.goldinhand); }},
    {"GoldInBank", "GOLDINBANK", "0x10", "16", [](auto& p) { return Num(p.goldinbank); }},
    {"Crystals", "CRYSTALS", "3", "3", [](auto& p) { return Num(p.crystals); }},
    {"Charm300", "CHARM", "300", "44", [](auto& p) { return Num(p.charm); }},
    {"CharmMinus1", "CHARM", "-1", "255", [](auto& p) { return Num(p.charm); }},
    {"Magic", "MAGICSKILLS", "4", "4", [](auto& p) { return Num(p.magicskills); }},
    {"Theiving", "THEIVINGSKILLS", "5", "5", [](auto& p) { return Num(p.theivingskills); }},
    {"Intelligence", "INTELLIGENCE", "6", "6", [](auto& p) { return Num(p.intelligence); }},
    {"Armour", "ARMOURNUM", "299", "43", [](auto& p) { return Num(p.armournum); }},
    {"Weapon", "WEAPONNUM", "9", "9", [](auto& p) { return Num(p.weaponnum); }},
    {"OwnsScreen", "OWNSSCREEN", "castle", "castle", [](auto& p) { return p.ownsscreen.Get(); }},
    {"AliveMixedCase", "ALIVE", "tRuE", "TRUE", [](auto& p) { return Num(p.alive); }},
    {"AliveYesClears", "ALIVE", "yes", "FALSE", [](auto& p) { return Num(p.alive); }},
    {"AliveOneClears", "ALIVE", "1", "FALSE", [](auto& p) { return Num(p.alive); }},
    {"NewDay", "NEWDAY", "true", "TRUE", [](auto& p) { return Num(p.newday); }},
    {"MarriedTo", "MARRIEDTO", "12", "12", [](auto& p) { return Num(p.marriedto); }},
    {"StrengthMinus1", "STRENGTH", "-1", "65535", [](auto& p) { return Num(p.strength); }},
    {"Defence", "DEFENCE", "7", "7", [](auto& p) { return Num(p.defence); }},
    {"Quests", "QUESTS", "8", "8", [](auto& p) { return Num(p.quests); }},
    {"Completed", "COMPLETEDGAME", "1", "1", [](auto& p) { return Num(p.completedgame); }},
    {"Level", "LEVEL", "10", "10", [](auto& p) { return Num(p.level); }},
    {"SeenEvil", "SEENTHEEVILONE", "TRUE", "TRUE", [](auto& p) { return Num(p.seentheevilone); }},
    {"Kills", "PLAYERKILLS", "11", "11", [](auto& p) { return Num(p.playerkills); }},
    {"Lays", "PLAYERLAYS", "12", "12", [](auto& p) { return Num(p.playerlays); }},
    {"Cursed", "CURSED", "TRUE", "TRUE", [](auto& p) { return Num(p.cursed); }},
    {"Boots", "BOOTS", "13", "13", [](auto& p) { return Num(p.boots); }},
    {"Necklace", "NECKLACE", "14", "14", [](auto& p) { return Num(p.necklace); }},
    {"Ring", "RING", "15", "15", [](auto& p) { return Num(p.ring); }},
    {"Boat", "BOAT", "TRUE", "TRUE", [](auto& p) { return Num(p.boat); }},
    {"Fairy", "FAIRY", "TRUE", "TRUE", [](auto& p) { return Num(p.fairy); }},
    {"Experience", "EXPERIENCE", "123456", "123456", [](auto& p) { return Num(p.experience); }},
    {"Children", "CHILDREN", "2", "2", [](auto& p) { return Num(p.children); }},
    {"Messages", "MESSAGES", "TRUE", "TRUE", [](auto& p) { return Num(p.messages); }},
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyTest : public ScriptVarsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, WritesItsFieldAndReadsBack) {
    const KeyCase& c = GetParam();
    SetVar(c.key, c.value);
    EXPECT_EQ(GetVar(c.key), c.reads);
    const std::string field = c.field(Me());
    // A flag is stored as 0 or 1 but reads as a word, so the two sides need translating. The
    // choice rests on the expected text alone, so a row for a text field must not expect TRUE or
    // FALSE.
    if (std::string(c.reads) == "TRUE" || std::string(c.reads) == "FALSE") {
        EXPECT_EQ(field, std::string(c.reads) == "TRUE" ? "1" : "0");
    } else {
        EXPECT_EQ(field, c.reads);
    }
    // Cutting text or wrapping a number is silent; a box appears for text that is no number.
    EXPECT_TRUE(dialogs.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Some of these are real fields of the record, such as POSX and PICTURE, yet scripts cannot reach
// them by name. The write is dropped and does not create a day variable either: those lists are
// part of the record, which is compared whole.
TEST_F(ScriptVarsTest, KeysOutsideTheTableTouchNoField) {
    const formats::TPlayerRecord before = Me();
    for (const char* name : {"CURRENTMAP", "PICTURE", "WORLDNAME", "ALLY", "POSX", "RETURNX"}) {
        SetVar(name, "1");
        EXPECT_EQ(GetVar(name), "FALSE") << name;
    }
    EXPECT_EQ(std::memcmp(&before, &Me(), sizeof before), 0);
}

struct BadNumber {
    const char* name;
    const char* key;
    const char* value;
    // Compared letter for letter, so the spelling is part of what is expected.
    const char* message;
};

// The message shows the key in capitals however the script wrote it, and the value exactly as
// given, so an empty value leaves a gap before the full stop. Blanks before a number are accepted
// by the key table above, but one after it is an error. 2147483648 is one more than a signed
// 32-bit number holds; it is refused here, although the hexadecimal $FFFFFFFF is accepted.
const BadNumber kBadNumbers[] = {
    {"Letters", "CHARM", "abc", "Error Setting Varible CHARM to value abc. Check value is correct"},
    {"SmallName", "charm", "abc",
     "Error Setting Varible CHARM to value abc. Check value is correct"},
    {"Empty", "HITPOINTS", "", "Error Setting Varible HITPOINTS to value . Check value is correct"},
    {"TrailingBlank", "STRENGTH", "5 ",
     "Error Setting Varible STRENGTH to value 5 . Check value is correct"},
    {"TooLarge", "GOLDINHAND", "2147483648",
     "Error Setting Varible GOLDINHAND to value 2147483648. Check value is correct"},
};

void PrintTo(const BadNumber& c, std::ostream* os) {
    *os << c.name;
}

class BadNumberTest : public ScriptVarsTest, public ::testing::WithParamInterface<BadNumber> {};

TEST_P(BadNumberTest, ShowsTheMessageAndKeepsTheField) {
    const formats::TPlayerRecord before = Me();
    SetVar(GetParam().key, GetParam().value);
    // Comparing the whole list also proves that the box appears just once.
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(std::memcmp(&before, &Me(), sizeof before), 0);
}

INSTANTIATE_TEST_SUITE_P(Conversion, BadNumberTest, ::testing::ValuesIn(kBadNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

// Numbered variables store text untouched, with outer blanks, quotes and percent signs, and no
// conversion can fail. Their names are a single digit.
TEST_F(ScriptVarsTest, NumberedVariablesHoldAnyText) {
    EXPECT_EQ(GetVar("7"), "");
    SetVar("7", " two words \"quoted\" %x% ");
    EXPECT_EQ(GetVar("7"), " two words \"quoted\" %x% ");
    SetVar("0", "last");
    // Variables "1" to "9" sit at indexes 0 to 8 and "0" comes last, at index 9. Indexing by the
    // digit itself would reach the wrong variable.
    EXPECT_EQ(numberedvars[9], "last");
    EXPECT_EQ(numberedvars[0], "");
    EXPECT_EQ(GetVar("10"), "FALSE");
}

// Writes to these keys are dropped without a message, unlike a bad number for a writable key.
TEST_F(ScriptVarsTest, ReadOnlyKeysIgnoreWrites) {
    SetVar("WEAPON.NAME", "Axe");
    SetVar("ITEM.GOLD", "TRUE");
    SetVar("SUCCESSFULPROMPT", "TRUE");
    EXPECT_EQ(GetVar("WEAPON.NAME"), "Sword");
    EXPECT_EQ(GetVar("ITEM.GOLD"), "FALSE");
    EXPECT_EQ(GetVar("SUCCESSFULPROMPT"), "FALSE");
    // Set through the global, since a script write has just been shown to have no effect.
    successfulprompt = true;
    EXPECT_EQ(GetVar("successfulprompt"), "TRUE");
    EXPECT_TRUE(dialogs.Messages().empty());
}

// The weapon number in the record is used as an index into the world objects on each read, so
// changing weaponnum changes both answers at once. Number 0 gives an amount of 0 and an empty
// name, not FALSE.
TEST_F(ScriptVarsTest, WeaponKeysReadTheWeaponObject) {
    EXPECT_EQ(GetVar("WEAPON.STRENGTH"), "12");
    EXPECT_EQ(GetVar("weapon.name"), "Sword");
    Me().weaponnum = 255;  // no weapon: object 255 like any other
    EXPECT_EQ(GetVar("WEAPON.STRENGTH"), "1");
    EXPECT_EQ(GetVar("WEAPON.NAME"), "Fists");
    Me().weaponnum = 0;  // names no object
    EXPECT_EQ(GetVar("WEAPON.STRENGTH"), "0");
    EXPECT_EQ(GetVar("WEAPON.NAME"), "");
}

// The lookup goes from the player's position to the map square, and from its object number to the
// world object, here object 2 on (3, 4).
TEST_F(ScriptVarsTest, ItemKeysReadTheObjectUnderThePlayer) {
    EXPECT_EQ(GetVar("ITEM.PASSABLE"), "TRUE");
    EXPECT_EQ(GetVar("ITEM.GOLD"), "FALSE");
    EXPECT_EQ(GetVar("ITEM.NAME"), "Grass");
    EXPECT_EQ(GetVar("ITEM.DATA"), "MSG hello");
    EXPECT_EQ(GetVar("ITEM.AMOUNT"), "-3");
    worldobjects[2].visible = 1;
    EXPECT_EQ(GetVar("ITEM.VISIBLE"), "TRUE");
    worldobjects[2].passableonboat = 1;
    EXPECT_EQ(GetVar("ITEM.PASSABLEONBOAT"), "TRUE");
}

// Off the screen or on a square without an object of the table the player
// stands on nothing; no lookup leaves the map or the object table.
struct Position {
    const char* name;
    // The position goes into the player's record, while the object number is put on square (3, 4),
    // wherever the player stands.
    int32_t x, y, object;
};
// The grid has columns 1 to 20 and rows 1 to 16, so 21 and 17 are just past its edges. The
// position rows leave a valid object on (3, 4), and the object rows keep the player on that
// square, so each row has a single reason to find nothing.
const Position kNowhere[] = {
    {"NotPlaced", -1, -1, 2}, {"ColumnZero", 0, 4, 2},    {"Column21", 21, 4, 2},
    {"Row17", 3, 17, 2},      {"ObjectMinus1", 3, 4, -1}, {"ObjectZero", 3, 4, 0},
    {"Object301", 3, 4, 301},
};

void PrintTo(const Position& c, std::ostream* os) {
    *os << c.name;
}

class NowhereTest : public ScriptVarsTest, public ::testing::WithParamInterface<Position> {};

TEST_P(NowhereTest, ItemKeysReadAsNoObject) {
    Me().posx = GetParam().x;
    Me().posy = GetParam().y;
    mapdata.tiles[3][4].tileobject = GetParam().object;
    // Finding no object still gives an answer that suits the key: FALSE for a flag, an empty text
    // for a name, 0 for an amount.
    EXPECT_EQ(GetVar("ITEM.PASSABLE"), "FALSE");
    EXPECT_EQ(GetVar("ITEM.NAME"), "");
    EXPECT_EQ(GetVar("ITEM.DATA"), "");
    EXPECT_EQ(GetVar("ITEM.AMOUNT"), "0");
    EXPECT_EQ(GetVar("WEAPON.NAME"), "Sword");  // other keys unaffected
    EXPECT_EQ(GetVar("HITPOINTS"), "20");
}

INSTANTIATE_TEST_SUITE_P(Items, NowhereTest, ::testing::ValuesIn(kNowhere),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Day variables ------------------------------------------------------------

std::vector<std::string> Names(const formats::RangeArray<formats::TDayVar, 1, 40>& list) {
    // Free entries are included as empty names, so the result has 40 elements and list entry 1 is
    // element 0.
    std::vector<std::string> names;
    for (const formats::TDayVar& e : list) names.push_back(e.varname.Get());
    return names;
}

// Names are stored in capitals and matched without regard to case. Setting a known name again
// changes its value in place: entry 2 stays free, and a value of false does not remove the entry.
TEST_F(ScriptVarsTest, DayVariableReadsAnyCase) {
    SetSameDayVar("met", true);
    EXPECT_EQ(Me().samedayvars[1].varname.Get(), "MET");
    EXPECT_EQ(GetVar("MET"), "TRUE");
    EXPECT_EQ(GetVar("Met"), "TRUE");
    SetSameDayVar("MET", false);
    EXPECT_EQ(Me().samedayvars[1].varvalue, 0);
    EXPECT_TRUE(Me().samedayvars[2].varname.Empty());
    EXPECT_EQ(GetVar("met"), "FALSE");
}

// A false entry in one list must not hide a true entry of the same name in the other, so the
// lookup cannot stop at the first match.
TEST_F(ScriptVarsTest, EitherListTrueReadsTrue) {
    SetSameDayVar("DOOR", false);
    SetEveryDayVar("DOOR", true);
    EXPECT_EQ(GetVar("DOOR"), "TRUE");
}

// Numbered variables win as well: "1" reads as the empty text of the variable, not as the TRUE of
// a day variable with that name.
TEST_F(ScriptVarsTest, KeyWinsOverDayVariable) {
    SetEveryDayVar("LEVEL", true);
    EXPECT_EQ(GetVar("LEVEL"), "1");
    SetEveryDayVar("1", true);
    EXPECT_EQ(GetVar("1"), "");
}

TEST_F(ScriptVarsTest, FortyFirstNameDropsTheFirst) {
    std::vector<std::string> expected;
    for (int i = 1; i <= 40; ++i) {
        // Even numbers are true and odd ones false, so a shift that moved names without their
        // values would show.
        SetSameDayVar("N" + std::to_string(i), i % 2 == 0);
        expected.push_back("N" + std::to_string(i));
    }
    EXPECT_EQ(Names(Me().samedayvars), expected);
    SetSameDayVar("N7", true);  // present: value changes, nothing moves
    EXPECT_EQ(Names(Me().samedayvars), expected);
    EXPECT_EQ(Me().samedayvars[7].varvalue, 1);

    // The list is full, so N1 is dropped, the other 39 entries move down one place and the new
    // name goes into entry 40.
    SetSameDayVar("new", true);
    expected.erase(expected.begin());
    expected.push_back("NEW");
    EXPECT_EQ(Names(Me().samedayvars), expected);
    EXPECT_EQ(Me().samedayvars[1].varname.Get(), "N2");
    EXPECT_EQ(Me().samedayvars[1].varvalue, 1);  // N2's value moved with it
    EXPECT_EQ(Me().samedayvars[40].varvalue, 1);
    EXPECT_EQ(GetVar("N1"), "FALSE");
    // The two lists are separate: filling one leaves the other with 40 free entries.
    EXPECT_TRUE(Names(Me().everydayvars) == std::vector<std::string>(40));
}

// A stored name is cut to 10 characters, but the search compares the full name given. DRAGONSLAYER
// has 12, so it never equals the stored DRAGONSLAY: the second call takes a new entry instead of
// clearing the first, and only the cut name reads TRUE.
TEST_F(ScriptVarsTest, LongNameNeverFindsItsEntry) {
    SetEveryDayVar("dragonslayer", true);
    SetEveryDayVar("DRAGONSLAYER", false);
    EXPECT_EQ(Me().everydayvars[1].varname.Get(), "DRAGONSLAY");
    EXPECT_EQ(Me().everydayvars[2].varname.Get(), "DRAGONSLAY");
    EXPECT_EQ(GetVar("DRAGONSLAYER"), "FALSE");
    EXPECT_EQ(GetVar("dragonslay"), "TRUE");
}

// A free entry is one whose name is empty, so an empty name matches the first free entry and
// writes only its value. Once B takes entry 2, the empty name matches a later free entry, which is
// still false.
TEST_F(ScriptVarsTest, EmptyNameUsesAFreeEntry) {
    SetSameDayVar("A", false);
    SetSameDayVar("", true);  // matches entry 2, which stays free
    EXPECT_TRUE(Me().samedayvars[2].varname.Empty());
    EXPECT_EQ(Me().samedayvars[2].varvalue, 1);
    EXPECT_EQ(GetVar(""), "TRUE");
    SetSameDayVar("B", false);  // the free entry is taken, its value replaced
    EXPECT_EQ(Me().samedayvars[2].varname.Get(), "B");
    EXPECT_EQ(GetVar(""), "FALSE");
}

// With no free entry to match, the empty name is added like any new one: N1 is dropped and the
// rest move down. Entry 40 then has no name, so it counts as free although its value is 1.
TEST_F(ScriptVarsTest, EmptyNameInAFullListFreesTheLastEntry) {
    for (int i = 1; i <= 40; ++i) SetSameDayVar("N" + std::to_string(i), false);
    SetSameDayVar("", true);
    EXPECT_EQ(Me().samedayvars[1].varname.Get(), "N2");
    EXPECT_TRUE(Me().samedayvars[40].varname.Empty());
    EXPECT_EQ(Me().samedayvars[40].varvalue, 1);
}

}  // namespace
