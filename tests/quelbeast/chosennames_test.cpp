// A monster picture chosen in the monster editor is stored by its name in
// Windows-1252, as the database holds names, and the game finds it; a name
// that Windows-1252 cannot hold is refused with a message.
#include <gtest/gtest.h>

#include "quelplay/gamefolder.h"
#include "tests/quelbeast/editor_fixture.h"

namespace {

class ChosenNames : public quel::test::EditorTest {
protected:
    void SetUp() override {
        WritePicture(game.Sub("default.bmp"), Qt::white);
        WriteDatabase([](formats::TMonsterTable&) {});
        Open();
        boxes.Type("Bat");
        w->Button1->click();
    }
};

TEST_F(ChosenNames, AUtf8NameIsStoredInWindows1252AndTheGameFindsIt) {
    const std::string picture = game.Sub("chauve-souris-\xC3\xA9.bmp");  // é in UTF-8
    WritePicture(picture, Qt::black);
    boxes.Choose(picture);
    w->Button4->click();
    EXPECT_EQ(w->tilefile->Text(), "chauve-souris-\xE9.bmp");
    EXPECT_EQ(w->tile->picture().Image().pixel(0, 0), QColor(Qt::black).rgb());
    w->Button5->click();  // Update Monster
    EXPECT_EQ(quelbeast::monsterdb[1000].tilefile.Get(), "chauve-souris-\xE9.bmp");
    EXPECT_EQ(GameFilePath(quelbeast::monsterdb[1000].tilefile.Get()), picture);
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_EQ(boxes.Errors(), std::vector<std::string>{});
}

TEST_F(ChosenNames, ANameOutsideWindows1252IsRefused) {
    const std::string picture = game.Sub("\xE8\x9D\x99.bmp");  // a bat in Chinese
    WritePicture(picture, Qt::black);
    const std::string before = w->tilefile->Text();
    boxes.Choose(picture);
    w->Button4->click();
    EXPECT_EQ(w->tilefile->Text(), before);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].rfind("The name ?.bmp holds letters that the world's files "
                                        "cannot store",
                                        0),
              0u)
        << boxes.Messages()[0];
}

}  // namespace
