// A picture given to an image control for when it is first shown: nothing is
// loaded while the control stays hidden, it is loaded once when the control is
// shown or its picture or canvas is asked for, and it is drawn as a picture
// set at once would be.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <string>

#include "platform/pictures/picture.h"

namespace {

using platform::ImageControl;
using platform::Picture;

const QRgb kKey = qRgb(255, 0, 255);
const QRgb kInk = qRgb(200, 30, 20);

// A 5 x 4 picture: ink on the transparent key colour (its bottom-left pixel).
Picture Sprite() {
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(kKey);
    for (int x = 1; x < 4; ++x) image.setPixel(x, 1, kInk);
    return Picture(image);
}

// Counts its loads.
struct CountingLoader {
    int loads = 0;
    std::function<Picture()> Loader() {
        return [this] {
            ++loads;
            return Sprite();
        };
    }
};

// A hidden window holding one control.
struct HiddenWindow {
    QWidget window;
    ImageControl* control = new ImageControl(&window);
    HiddenWindow() {
        window.resize(20, 20);
        control->setGeometry(2, 3, 10, 10);
    }
};

TEST(PictureWhenShown, NotLoadedWhileHiddenLoadedOnceWhenShown) {
    HiddenWindow w;
    CountingLoader counter;
    w.control->SetPictureWhenShown(counter.Loader(), QSize(5, 4));
    EXPECT_TRUE(w.control->PicturePending());
    EXPECT_EQ(counter.loads, 0);

    w.window.show();
    EXPECT_EQ(counter.loads, 1);
    EXPECT_FALSE(w.control->PicturePending());
    EXPECT_EQ(w.control->picture().Image(), Sprite().Image());

    w.window.hide();
    w.window.show();
    w.control->update();
    EXPECT_EQ(counter.loads, 1);  // kept, not loaded again
}

TEST(PictureWhenShown, AHiddenControlInAShownWindowWaitsForItsOwnShow) {
    HiddenWindow w;
    w.control->hide();
    CountingLoader counter;
    w.control->SetPictureWhenShown(counter.Loader(), QSize());
    w.window.show();
    EXPECT_EQ(counter.loads, 0);
    w.control->show();
    EXPECT_EQ(counter.loads, 1);
}

// Whatever asks first gets the picture, loaded then.
struct FirstUse {
    const char* name;
    std::function<QImage(ImageControl&)> use;
};

void PrintTo(const FirstUse& c, std::ostream* os) {
    *os << c.name;
}

class PictureWhenShownFirstUse : public ::testing::TestWithParam<FirstUse> {};

TEST_P(PictureWhenShownFirstUse, LoadsThePictureOnce) {
    HiddenWindow w;
    CountingLoader counter;
    w.control->SetPictureWhenShown(counter.Loader(), QSize(5, 4));
    const QImage seen = GetParam().use(*w.control);
    EXPECT_EQ(counter.loads, 1);
    EXPECT_FALSE(w.control->PicturePending());
    EXPECT_EQ(seen.pixel(2, 1), kInk);
    GetParam().use(*w.control);
    EXPECT_EQ(counter.loads, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Uses, PictureWhenShownFirstUse,
    ::testing::Values(FirstUse{"Picture", [](ImageControl& c) { return c.picture().Image(); }},
                      FirstUse{"Canvas", [](ImageControl& c) { return c.Canvas(); }},
                      FirstUse{"Grab", [](ImageControl& c) { return c.grab().toImage(); }}),
    [](const ::testing::TestParamInfo<FirstUse>& info) { return std::string(info.param.name); });

TEST(PictureWhenShown, DrawnAsThePictureSetAtOnce) {
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        HiddenWindow late;
        HiddenWindow early;
        for (HiddenWindow* w : {&late, &early}) {
            w->window.setAutoFillBackground(true);
            w->control->transparent = transparent;
        }
        CountingLoader counter;
        late.control->SetPictureWhenShown(counter.Loader(), QSize(5, 4));
        early.control->SetPicture(Sprite());
        late.window.show();
        early.window.show();
        EXPECT_EQ(late.window.grab().toImage(), early.window.grab().toImage());
    }
}

TEST(PictureWhenShown, AutoSizedControlTakesTheGivenSizeAtOnce) {
    HiddenWindow w;
    w.control->SetAutoSize(true);
    CountingLoader counter;
    w.control->SetPictureWhenShown(counter.Loader(), QSize(5, 4));
    EXPECT_EQ(w.control->size(), QSize(5, 4));
    EXPECT_EQ(counter.loads, 0);

    // Set to auto-size afterwards: the size is taken then.
    HiddenWindow after;
    after.control->SetPictureWhenShown(counter.Loader(), QSize(7, 6));
    after.control->SetAutoSize(true);
    EXPECT_EQ(after.control->size(), QSize(7, 6));

    // Without a size given, the picture's own is taken when it is shown.
    HiddenWindow unsized;
    unsized.control->SetAutoSize(true);
    unsized.control->SetPictureWhenShown(counter.Loader(), QSize());
    unsized.window.show();
    EXPECT_EQ(unsized.control->size(), QSize(5, 4));
    EXPECT_EQ(counter.loads, 1);
}

TEST(PictureWhenShown, APictureSetMeanwhileWins) {
    for (const bool clear : {false, true}) {
        HiddenWindow w;
        CountingLoader counter;
        w.control->SetPictureWhenShown(counter.Loader(), QSize(5, 4));
        if (clear) {
            w.control->Clear();
        } else {
            w.control->SetPicture(Picture(QImage(2, 2, QImage::Format_RGB32)));
        }
        w.window.show();
        EXPECT_EQ(counter.loads, 0);
        EXPECT_FALSE(w.control->PicturePending());
        EXPECT_EQ(w.control->picture().IsEmpty(), clear);
    }
}

TEST(PictureWhenShown, AShownControlLoadsAtOnce) {
    HiddenWindow w;
    w.window.show();
    CountingLoader counter;
    w.control->SetPictureWhenShown(counter.Loader(), QSize(5, 4));
    EXPECT_EQ(counter.loads, 1);
    EXPECT_FALSE(w.control->PicturePending());
}

}  // namespace
