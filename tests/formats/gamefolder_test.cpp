// Stored names turned into paths inside the game folder, and the defaults the
// programs start new objects, monsters and maps from.
#include "formats/gamefolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "formats/defaults.h"
#include "tests/common/test_support.h"

namespace {

using quel::test::TempDir;

// One row of the lookup table: a stored name and where it must lead. A null `expected` selects the
// refusal branch, so the rows for paths and for refusals can share one test body.
struct StoredNameCase {
    const char* label;
    const char* stored;
    const char* expected;  // relative to the folder; nullptr = names nothing
};

class StoredNames : public ::testing::TestWithParam<StoredNameCase> {};

// Each row gets a fresh folder that holds one real picture and one link leading out. The name
// "\\tiles\\wall.bmp" must lose its leading separator and have its backslashes turned round,
// giving the folder plus "/tiles/wall.bmp". The "new.bmp" row shows that the file need not exist
// for its name to resolve.
TEST_P(StoredNames, ResolveInsideOrNotAtAll) {
    TempDir folder;
    folder.MakeDir("tiles");
    quel::test::WriteText(folder.Sub("tiles/wall.bmp"), "x");
    // The name "out\\passwd" has neither a drive nor "..", so it can be refused only by looking at
    // where the link leads. Without the link it would be an ordinary name of a missing file, hence
    // the hard stop if it cannot be made.
    ASSERT_EQ(::symlink("/etc", folder.Sub("out").c_str()), 0);
    const auto path = formats::StoredNameInside(folder.path(), GetParam().stored);
    if (GetParam().expected) {
        // A hard stop, because the next line reads the optional's value, which must not be done
        // when it is empty.
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(*path, folder.Sub(GetParam().expected));
    } else {
        // The streamed value is evaluated only when the check fails, and then the optional does
        // hold a path.
        EXPECT_FALSE(path.has_value()) << *path;
    }
}

// GoogleTest finds this function by argument lookup, so it has to stay in the namespace of
// StoredNameCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const StoredNameCase& c, std::ostream* os) {
    *os << c.label;
}

// The labels become test names, so they must be unique and made of letters, digits and
// underscores. A leading slash counts from the game folder, not from the root of the disk:
// "/etc/passwd" gives "etc/passwd" below the folder.
INSTANTIATE_TEST_SUITE_P(
    Names, StoredNames,
    ::testing::Values(StoredNameCase{"leading_backslash", "\\tiles\\wall.bmp", "tiles/wall.bmp"},
                      StoredNameCase{"plain", "tiles/wall.bmp", "tiles/wall.bmp"},
                      StoredNameCase{"new_file", "new.bmp", "new.bmp"},
                      StoredNameCase{"empty", "", nullptr},
                      StoredNameCase{"parent", "..\\x.bmp", nullptr},
                      StoredNameCase{"slash_is_the_folder", "/etc/passwd", "etc/passwd"},
                      StoredNameCase{"drive", "C:\\x.bmp", nullptr},
                      StoredNameCase{"through_link", "out\\passwd", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// The match has to end at a separator: "/g/wx" begins with the text "/g/w" but is a neighbour, not
// a child. The folder itself has no stored form, and "/g/w/../a.bmp" is refused because it means
// "/g/a.bmp".
TEST(RelativeToFolder, GivesTheStoredFormOrNothing) {
    EXPECT_EQ(formats::RelativeToFolder("/g/w", "/g/w/tiles/a.bmp"), "\\tiles\\a.bmp");
    EXPECT_EQ(formats::RelativeToFolder("/g/w", "/g/w/a.bmp"), "\\a.bmp");
    EXPECT_FALSE(formats::RelativeToFolder("/g/w", "/g/wx/a.bmp"));
    EXPECT_FALSE(formats::RelativeToFolder("/g/w", "/g/w"));
    EXPECT_FALSE(formats::RelativeToFolder("/g/w", "/g/w/../a.bmp"));
    EXPECT_FALSE(formats::RelativeToFolder("/g/w", "/h/a.bmp"));
}

// Where an existing path really lies decides, however it is spelled.
TEST(RelativeToFolder, FollowsLinksOfExistingPaths) {
    TempDir game;
    TempDir elsewhere;
    game.MakeDir("tiles");
    quel::test::WriteText(game.Sub("tiles/a.bmp"), "x");
    quel::test::WriteText(elsewhere.Sub("secret.bmp"), "x");
    // The links run both ways: two in `elsewhere` lead into the game folder, and "out" in the game
    // folder leads to `elsewhere`. So the spelling of a path and its real place disagree in both
    // directions.
    ASSERT_EQ(::symlink(game.Sub("tiles").c_str(), elsewhere.Sub("shortcut").c_str()), 0);
    ASSERT_EQ(::symlink(game.path().c_str(), elsewhere.Sub("gamelink").c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.path().c_str(), game.Sub("out").c_str()), 0);
    // This link and its target both lie inside the game. The expected "\\alias.bmp" means that
    // links are followed in the folder part of a path, while the last name is kept as given.
    ASSERT_EQ(::symlink(game.Sub("tiles/a.bmp").c_str(), game.Sub("alias.bmp").c_str()), 0);
    struct Case {
        const char* label;
        std::string folder;
        std::string path;
        std::optional<std::string> stored;
    };
    const Case cases[] = {
        {"through_a_linked_folder", game.path(), elsewhere.Sub("shortcut/a.bmp"), "\\tiles\\a.bmp"},
        {"folder_named_through_a_link", elsewhere.Sub("gamelink"), game.Sub("tiles/a.bmp"),
         "\\tiles\\a.bmp"},
        {"both_through_links", elsewhere.Sub("gamelink"), elsewhere.Sub("shortcut/a.bmp"),
         "\\tiles\\a.bmp"},
        {"link_inside_keeps_its_name", game.path(), game.Sub("alias.bmp"), "\\alias.bmp"},
        {"link_leading_out", game.path(), game.Sub("out/secret.bmp"), std::nullopt},
        {"outside", game.path(), elsewhere.Sub("secret.bmp"), std::nullopt},
    };
    for (const Case& c : cases) {
        // Comparing the optionals whole checks in one step both whether there is a stored form and
        // what it is.
        EXPECT_EQ(formats::RelativeToFolder(c.folder, c.path), c.stored) << c.label;
    }
}

// The name "late\\x.bmp" is first asked for after its link exists, so that lookup meets the link
// out of the folder and gives no path. The answer for "\\a.bmp" must be the same before and after.
TEST(ObjectPictures, ResolvesEachNameOnceAndKeepsTheAnswer) {
    TempDir folder;
    formats::ObjectPictures pictures(folder.path());
    EXPECT_EQ(pictures.PathOf("\\a.bmp"), folder.Sub("a.bmp"));
    ASSERT_EQ(::symlink("/etc", folder.Sub("late").c_str()), 0);
    // Resolved before the link appeared: the pass keeps the folder as it was.
    EXPECT_FALSE(pictures.PathOf("late\\x.bmp").has_value());
    EXPECT_EQ(pictures.PathOf("\\a.bmp"), folder.Sub("a.bmp"));
}

// Whether the file is there is known from the same moment as the path.
TEST(ObjectPictures, TellsWhetherTheFileIsThere) {
    TempDir folder;
    folder.MakeDir("tiles");
    // A folder with a picture's name: its path is inside the game and so is given, but `file` has
    // to stay false.
    folder.MakeDir("tiles/dir.bmp");
    quel::test::WriteText(folder.Sub("tiles/Grass.bmp"), "x");
    formats::ObjectPictures pictures(folder.path());
    struct Row {
        const char* name;
        bool path, file;
    };
    // Path and file are separate answers. A missing picture has a path and no file, and a refused
    // name has neither. The GRASS.BMP row finds Grass.bmp in spite of the different case.
    for (const Row& r : {Row{"\\tiles\\Grass.bmp", true, true}, Row{"tiles\\GRASS.BMP", true, true},
                         Row{"\\tiles\\none.bmp", true, false}, Row{"tiles\\dir.bmp", true, false},
                         Row{"..\\x.bmp", false, false}, Row{"", false, false}}) {
        SCOPED_TRACE(r.name);
        const formats::ObjectPictures::Found& found = pictures.Find(r.name);
        EXPECT_EQ(found.path.has_value(), r.path);
        EXPECT_EQ(found.file, r.file);
        // Comparing addresses shows that both calls hand out the same stored answer, not two equal
        // copies.
        EXPECT_EQ(&pictures.PathOf(r.name), &found.path);
    }
    ::unlink(folder.Sub("tiles/Grass.bmp").c_str());
    EXPECT_TRUE(pictures.Find("\\tiles\\Grass.bmp").file);  // as the pass first saw it
}

TEST(Defaults, NewMapAndObjectCarryTheMarkers) {
    auto map = std::make_unique<formats::TMapRecord>();
    // Values are put in first, so the checks below prove that ClearMap overwrites a used square
    // and does not merely find an empty one.
    map->tiles[3][4].map = "forest";
    map->tiles[3][4].x = 7;
    formats::ClearMap(*map);
    // Squares are indexed column first, then row, and both count from 1.
    for (int x = 1; x <= formats::kMapColumns; ++x) {
        for (int y = 1; y <= formats::kMapRows; ++y) {
            EXPECT_EQ(map->tiles[x][y].tileobject, 1);
            EXPECT_TRUE(map->tiles[x][y].data == formats::kNoData);
            EXPECT_TRUE(map->tiles[x][y].map.Empty());
            EXPECT_EQ(map->tiles[x][y].x, 0);
        }
    }
    EXPECT_TRUE(map->objectfile == "NONE");
    EXPECT_TRUE(map->mapname == "Untitled");
    EXPECT_EQ(map->defaultx, -1);

    formats::TWorldObject object{};
    // The `{}` already gave zeros, so these fields are made nonzero for the clearing to be
    // noticeable.
    object.passable = 1;
    object.amount = 9;
    formats::ClearWorldObject(object);
    EXPECT_EQ(object.passable, 0);
    EXPECT_EQ(object.amount, 0);
    EXPECT_TRUE(object.objectname == "Untitled World Object");
    EXPECT_TRUE(object.objectdata == "NO DATA");
    EXPECT_TRUE(object.picturefile == "default.bmp");

    formats::TMonster monster{};
    monster.monstername = "Rat";
    monster.commands[50] = "MSG \"x\" 1";
    formats::ResetMonster(monster);
    EXPECT_TRUE(monster.monstername.Empty());
    EXPECT_TRUE(monster.tilefile == "default.bmp");
    EXPECT_EQ(monster.hp, 5);
    EXPECT_EQ(monster.maxlevel, 20);
    EXPECT_TRUE(monster.commands[50].Empty());
}

// A creation writes every starting value over whatever the slot held before,
// and leaves alone what it does not write.
TEST(Defaults, NewPlayerStartsFromTheStartingValues) {
    struct Row {
        const char* label;
        const char* picture;
        const char* expected;
    };
    for (const Row& r : {Row{"no_picture_chosen", "", "male1.bmp"},
                         Row{"picture_chosen", "fem1.bmp", "fem1.bmp"}}) {
        SCOPED_TRACE(r.label);
        formats::TPlayerRecord p;
        // Fills the slot with a value no starting value uses, so a field that was written, even
        // with 0, can be told from one left alone.
        std::memset(&p, 0xAB, sizeof p);
        // Each text is longer than its field: 25 letters are cut to 20, ending at T, ten digits to
        // 8, and "FM" to "F". The first row also shows that the default picture is male1.bmp
        // although the gender is F.
        formats::NewPlayerRecord(p, "ABCDEFGHIJKLMNOPQRSTUVWXY", "0123456789", "FM", r.picture);
        EXPECT_EQ(p.name.Get(), "ABCDEFGHIJKLMNOPQRST");
        EXPECT_EQ(p.password.Get(), "01234567");
        EXPECT_EQ(p.gender.Get(), "F");
        EXPECT_EQ(p.picture.Get(), r.expected);
        EXPECT_EQ(p.worldname.Get(), "Quelplay");
        EXPECT_EQ(p.hitpoints, 20);
        EXPECT_EQ(p.maxhitpoints, 20);
        EXPECT_EQ(p.goldinhand, 5);
        EXPECT_EQ(p.strength, 5);
        EXPECT_EQ(p.defence, 5);
        EXPECT_EQ(p.level, 1);
        EXPECT_EQ(p.alive, 1);
        EXPECT_EQ(p.newday, 1);
        EXPECT_EQ(p.ownsscreen.Get(), "[NONE]");
        EXPECT_EQ(p.currentmap.Get(), "main");
        EXPECT_EQ(p.returnmap.Get(), "main");
        EXPECT_EQ(p.posx, -1);
        EXPECT_EQ(p.posy, -1);
        EXPECT_EQ(p.lastx, -1);
        EXPECT_EQ(p.lasty, -1);
        for (int32_t value :
             {p.alignment, p.goldinbank, p.experience, p.reserved1[0], p.reserved1[9]}) {
            EXPECT_EQ(value, 0);
        }
        // The casts give the fields one common type, which a braced list in a range-based loop
        // needs, and make byte fields print as numbers.
        for (unsigned value :
             {unsigned(p.crystals),       unsigned(p.charm),         unsigned(p.magicskills),
              unsigned(p.theivingskills), unsigned(p.intelligence),  unsigned(p.marriedto),
              unsigned(p.quests),         unsigned(p.completedgame), unsigned(p.seentheevilone),
              unsigned(p.playerkills),    unsigned(p.playerlays),    unsigned(p.cursed),
              unsigned(p.boots),          unsigned(p.necklace),      unsigned(p.ring),
              unsigned(p.boat),           unsigned(p.fairy),         unsigned(p.children),
              unsigned(p.messages),       unsigned(p.ally),          unsigned(p.reserved3)}) {
            EXPECT_EQ(value, 0u);
        }
        // Both variable lists count from 1 to 40. A slot left uncleared would hand the new player
        // a variable of the slot's former owner.
        for (int i = 1; i <= 40; ++i) {
            EXPECT_TRUE(p.samedayvars[i].varname.Empty());
            EXPECT_EQ(p.samedayvars[i].varvalue, 0);
            EXPECT_TRUE(p.everydayvars[i].varname.Empty());
            EXPECT_EQ(p.everydayvars[i].varvalue, 0);
        }
        // Not written by a creation: the world's objects decide the armour
        // and weapon, and the rest keeps the slot's bytes.
        EXPECT_EQ(p.armournum, 0xAB);
        EXPECT_EQ(p.weaponnum, 0xAB);
        // A four-byte field made of four 0xAB bytes; the one-byte armour and weapon numbers above
        // read as a single 0xAB.
        EXPECT_EQ(p.returnx, int32_t(0xABABABAB));
        EXPECT_EQ(p.returny, int32_t(0xABABABAB));
        for (uint8_t b : p.reserved2) ASSERT_EQ(b, 0xAB);
    }
}

}  // namespace
