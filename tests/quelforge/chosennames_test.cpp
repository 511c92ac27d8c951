// A picture chosen in the object editor is stored as the world's files hold
// names, in Windows-1252, and the game finds it from there; a name that
// Windows-1252 cannot hold is refused with a message and nothing is stored.
#include <gtest/gtest.h>

#include "formats/gamefolder.h"
#include "quelforge/objecttable.h"
#include "quelplay/gamefolder.h"
#include "tests/quelforge/editor_fixture.h"

namespace {

using quel::test::EditorTest;

class ChosenNames : public EditorTest {};

TEST_F(ChosenNames, AUtf8PathIsStoredInWindows1252AndTheGameFindsIt) {
    folder.MakeDir("tiles");
    const std::string picture = folder.Sub("tiles/herb\xC3\xA9.bmp");  // "herbé" in UTF-8
    quel::test::WriteBitmap(picture, 30, 30, Qt::green, Qt::green);
    script.Choose(picture);
    F().PictureBtn->click();
    EXPECT_EQ(Current().picturefile.Get(), "\\tiles\\herb\xE9.bmp");
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_TRUE(script.Errors().empty());  // and the editor shows it
    EXPECT_EQ(GameFilePath(Current().picturefile.Get()), picture);
}

TEST_F(ChosenNames, ANameOutsideWindows1252IsRefusedAndNothingStored) {
    folder.MakeDir("tiles");
    // "grass" in Chinese: no Windows-1252 letter.
    const std::string picture = folder.Sub("tiles/\xE8\x8D\x89.bmp");
    quel::test::WriteBitmap(picture, 30, 30, Qt::green, Qt::green);
    const std::string before = Current().picturefile.Get();
    script.Choose(picture);
    F().PictureBtn->click();
    EXPECT_EQ(Current().picturefile.Get(), before);
    EXPECT_EQ(script.Messages(),
              std::vector<std::string>{
                  "The name \\tiles\\?.bmp holds letters that the world's files cannot store "
                  "(shown here as \"?\"); they keep the letters of Windows-1252 only. Nothing "
                  "was stored: rename the file and choose it again."});
}

}  // namespace
