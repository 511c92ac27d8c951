// The windows' own pictures are loaded when first shown: the windows made at
// start hold none of them, are laid out as with them, and look the same as
// with the picture set at once.
#include <gtest/gtest.h>

#include <ostream>

#include "assets/windowpictures.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/loading.h"
#include "quelplay/newplayer.h"
#include "quelplay/news.h"
#include "quelplay/signin.h"
#include "quelplay/title.h"
#include "startup_fixture.h"

namespace {

// One picture control, the window it sits in and the name of the picture it should come to hold.
// Both pointers are fetched through functions, as the windows do not exist until SetUp has run.
struct WindowPictureCase {
    const char* name;
    platform::Form* (*window)();
    platform::ImageControl* (*control)();
    // The name under which assets::WindowPicture finds the expected picture.
    const char* picture;
};

void PrintTo(const WindowPictureCase& c, std::ostream* os) {
    *os << c.name;
}

// A window with several pictures has a row for each, so every control is tested in a game started
// afresh.
const WindowPictureCase kPictures[] = {
    {"TitleDecoration", []() -> platform::Form* { return Form1; }, [] { return Form1->Image2; },
     "decoration.bmp"},
    {"Title", []() -> platform::Form* { return Form1; }, [] { return Form1->Image1; }, "title.bmp"},
    {"SigninTorch", []() -> platform::Form* { return signin; }, [] { return signin->Image1; },
     "signin.bmp"},
    {"NewPlayerDesign", []() -> platform::Form* { return newplayer; },
     [] { return newplayer->Image1; }, "design.bmp"},
    {"NewsParchment", []() -> platform::Form* { return newsfrm; }, [] { return newsfrm->Image1; },
     "newsbg.jpg"},
    {"Loading", []() -> platform::Form* { return loading; }, [] { return loading->Image1; },
     "loading.jpg"},
    {"GameFrameTop", []() -> platform::Form* { return gamefrm; }, [] { return gamefrm->Image3; },
     "frametop.bmp"},
    {"GameFrameRight", []() -> platform::Form* { return gamefrm; }, [] { return gamefrm->Image4; },
     "frameright.bmp"},
    {"GameFrameLeft", []() -> platform::Form* { return gamefrm; }, [] { return gamefrm->Image2; },
     "frameleft.bmp"},
    {"Death", []() -> platform::Form* { return gamefrm; }, [] { return gamefrm->diedimg; },
     "death.bmp"},
};

class WindowPicture : public StartedGame,
                      public ::testing::WithParamInterface<WindowPictureCase> {};

TEST_P(WindowPicture, HeldOnlyOnceShownAndDrawnAsWhenSetAtOnce) {
    platform::ImageControl* control = GetParam().control();
    const platform::Picture expected = assets::WindowPicture(GetParam().picture);
    // An empty picture would let the comparisons below pass without showing anything.
    ASSERT_FALSE(expected.IsEmpty());
    // Has to be checked before the window is drawn, since drawing ends the wait.
    EXPECT_TRUE(control->PicturePending());
    // A control that sizes itself to its picture must have the final size already, or the layout
    // would shift when the picture arrives. Others keep the size their window gives them.
    if (control->AutoSize()) {
        EXPECT_EQ(control->size(), expected.Image().size());
    }

    // The death picture shows only on death: shown here as the game shows it.
    control->show();
    // grab renders the window into a pixmap without putting it on the screen. By the time it
    // returns the control must have loaded its picture.
    const QImage late = GetParam().window()->grab().toImage();
    EXPECT_FALSE(control->PicturePending());
    EXPECT_EQ(control->picture().Image(), expected.Image());

    // Sets the same picture directly and draws again. The two images are compared pixel by pixel,
    // so any trace of the late loading would show.
    control->SetPicture(expected);
    EXPECT_EQ(GetParam().window()->grab().toImage(), late);
}

INSTANTIATE_TEST_SUITE_P(Game, WindowPicture, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<WindowPictureCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
