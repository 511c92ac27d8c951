// Names in the world's files are Windows-1252 text, as worlds made on Windows
// store them; the files they name arrive named in UTF-8 (a Linux disk), in the
// stored bytes themselves (an archive unpacked as it was), or in another
// letter case. The game finds each: a picture is drawn, a map entered, a
// script run.
#include <gtest/gtest.h>

#include <stdio.h>

#include <QColor>
#include <filesystem>
#include <string>

#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/script/interpreter.h"
#include "tests/quelplay/script/script_world.h"

namespace {

enum class Kind { Picture, Map, Script };

struct Row {
    const char* name;
    Kind kind;
    const char* ondisk;  // the file's name on the disk, below the game folder
};
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.name;
}

// Stored as "\tiles\herbé.bmp", "pré" and "fête.txt" (é, ê: bytes E9, EA).
const char* const kStoredPicture = "\\tiles\\herb\xE9.bmp";
const char* const kStoredMap = "pr\xE9";
const char* const kStoredScript = "f\xEAte.txt";

const Row kRows[] = {
    {"PictureInUtf8", Kind::Picture, "tiles/herb\xC3\xA9.bmp"},
    {"PictureInStoredBytes", Kind::Picture, "tiles/herb\xE9.bmp"},
    {"PictureInOtherCase", Kind::Picture, "TILES/HERB\xC3\x89.BMP"},
    {"MapInUtf8", Kind::Map, "pr\xC3\xA9.QVX"},
    {"MapInStoredBytes", Kind::Map, "pr\xE9.QVX"},
    {"MapInOtherCase", Kind::Map, "PR\xC3\x89.qvx"},
    {"ScriptInUtf8", Kind::Script, "SCRIPTS/f\xC3\xAAte.txt"},
    {"ScriptInStoredBytes", Kind::Script, "SCRIPTS/f\xEAte.txt"},
    {"ScriptInOtherCase", Kind::Script, "SCRIPTS/F\xC3\x8ATE.TXT"},
};

class NamesAcrossTheDisk : public quel::test::ScriptWorld,
                           public ::testing::WithParamInterface<Row> {};

TEST_P(NamesAcrossTheDisk, TheGameFindsTheFile) {
    const Row& row = GetParam();
    const std::string ondisk = game.Sub(row.ondisk);
    switch (row.kind) {
        case Kind::Picture: {
            game.MakeDir(std::string(row.ondisk).substr(0, 5));
            const QColor herb(10, 200, 40);
            // Written under a plain name and renamed: the picture writer
            // would take the name as text.
            quel::test::WritePicture(game.Sub("herb.bmp"), 30, 30, herb);
            ASSERT_EQ(::rename(game.Sub("herb.bmp").c_str(), ondisk.c_str()), 0);
            worldobjects[quel::test::kGrass].picturefile = kStoredPicture;
            DrawTile(2, 2);
            EXPECT_EQ(gamefrm->renderimg->Canvas().pixelColor(45, 45), herb);
            break;
        }
        case Kind::Map:
            WriteMap("meadow", "The Meadow", 7, 8, {});
            ASSERT_EQ(::rename(game.Sub("meadow.QVX").c_str(), ondisk.c_str()), 0);
            RunScriptLine(std::string("SCREEN ") + kStoredMap);
            EXPECT_EQ(mapdata.mapname.Get(), "The Meadow");
            EXPECT_EQ(Me().posx, 7);
            break;
        case Kind::Script:
            quel::test::WriteText(ondisk, "GETGOLD 7\r\n");
            RunScriptFile(kStoredScript);
            EXPECT_EQ(Me().goldinhand, 57);
            break;
    }
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Names, NamesAcrossTheDisk, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing name is reported with the game folder as the disk names it: a
// folder "bad dir é" reads so in the box, not as its UTF-8 bytes.
struct MissingRow {
    const char* name;
    const char* line;   // the script line that names the missing file
    const char* shown;  // what the box shows after the folder
};
void PrintTo(const MissingRow& r, std::ostream* os) {
    *os << r.name;
}

class MissingNames : public quel::test::ScriptWorld,
                     public ::testing::WithParamInterface<MissingRow> {};

TEST_P(MissingNames, AreReportedWithTheFolderShownRight) {
    const std::string folder = game.MakeDir("bad dir \xC3\xA9");
    // The screen the game stays on is drawn again from there.
    std::filesystem::copy_file(game.Sub("player.bmp"), folder + "/player.bmp");
    platform::SetProgramFile(folder + "/quelplay");
    RunScriptLine(GetParam().line);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    const std::string shown = dialogs.Messages()[0];
    EXPECT_NE(shown.find(std::string("/bad dir \xE9/") + GetParam().shown), std::string::npos)
        << shown;
}

INSTANTIATE_TEST_SUITE_P(Names, MissingNames,
                         ::testing::Values(MissingRow{"Script", "EXTERNAL gone.txt", "SCRIPTS"},
                                           MissingRow{"Map", "SCREEN gone", "gone.QVX not found"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
