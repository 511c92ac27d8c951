// The world object file a map is saved with is stored in Windows-1252, as the
// map file holds names, and the game finds it; a name that Windows-1252
// cannot hold is refused and the map is not saved; a path in the window's
// caption reads as the disk names it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/windows/dialogs.h"
#include "quelplay/game/mapentry.h"
#include "quelplay/game/world.h"
#include "tests/quelcarto/editor_fixture.h"

namespace {

class ChosenNames : public quel::test::EditorTest {
protected:
    platform::DialogScript script;
};

TEST_F(ChosenNames, TheWorldFileIsStoredInWindows1252AndTheGameFindsIt) {
    const std::string world = folder.Sub("for\xC3\xAAt.wof");  // "forêt" in UTF-8
    std::filesystem::copy_file(folder.Sub("test.wof"), world);
    quelcarto::LoadWorldObjectFile(world);
    quelcarto::Form1->newmapbtnClick();
    script.Choose(folder.Sub("wood.QVX"));
    quelcarto::SaveMapCommand();
    EXPECT_EQ(quelcarto::mapdata.objectfile.Get(), "\\for\xEAt.wof");

    EXPECT_EQ(LoadMap(folder.Sub("wood.QVX")), MapEntry::Entered);
    EXPECT_EQ(worldobjects[1].objectname.Get(), "Grass");
    EXPECT_TRUE(script.Messages().empty());
}

TEST_F(ChosenNames, AWorldFileNameOutsideWindows1252IsRefusedAndTheMapNotSaved) {
    const std::string world = folder.Sub("\xE6\xA3\xAE.wof");  // "forest" in Chinese
    std::filesystem::copy_file(folder.Sub("test.wof"), world);
    quelcarto::LoadWorldObjectFile(world);
    quelcarto::Form1->newmapbtnClick();
    quelcarto::SaveMapCommand();  // no save dialog: a box without an answer would fail
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_NE(script.Messages()[0].find("cannot store"), std::string::npos);
    EXPECT_EQ(quelcarto::mapdata.objectfile.Get(), "NONE");
}

TEST_F(ChosenNames, TheCaptionShowsANonAsciiFolderAsTheDiskNamesIt) {
    const std::string dir = folder.MakeDir("bad dir \xC3\xA9");  // "bad dir é"
    std::filesystem::copy_file(folder.Sub("test.wof"), dir + "/test.wof");
    LoadObjects();
    quelcarto::Form1->newmapbtnClick();
    script.Choose(dir + "/map.QVX");
    quelcarto::SaveMapCommand();
    script.Choose(dir + "/map.QVX").Cancel();
    quelcarto::LoadMapCommand();
    EXPECT_EQ(quelcarto::Form1->windowTitle(),
              QString::fromUtf8("Quelmarch map editor: " + dir + "/map.QVX"));
    EXPECT_TRUE(quelcarto::Form1->windowTitle().contains(QString::fromUtf8("bad dir é")));
}

TEST_F(ChosenNames, ThePicturePathFieldShowsANonAsciiFolderAsTheDiskNamesIt) {
    const std::string dir = folder.MakeDir("bad dir \xC3\xA9");  // "bad dir é"
    quelcarto::programfolder = dir;
    quelcarto::cursorx = quelcarto::cursory = 0;  // no square: the folder alone
    quelcarto::DrawCursor();
    EXPECT_EQ(quelcarto::Form1->Edit6->text(), QString::fromUtf8(dir));
}

}  // namespace
