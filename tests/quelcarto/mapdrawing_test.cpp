// The map editor's drawing stays inside the map: pictures wider or taller
// than a square, placed at the map's last column or row, are cut at its edge
// and leave the controls beside and below it as they were.
#include "quelcarto/mapdrawing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <ostream>
#include <string>

#include "platform/files/files.h"
#include "tests/quelcarto/editor_fixture.h"

namespace {

using namespace quelcarto;

const QColor kWide(30, 30, 200);
const QColor kHuge(200, 200, 0);

struct SpreadCase {
    const char* name;
    int object;  // 3: the fixture's large house; 4: a plain object
    int width;   // of object 4's picture (the house is 120 x 120)
    int height;
    int x;
    int y;
};

// A failing row is named, not dumped as bytes.
void PrintTo(const SpreadCase& c, std::ostream* out) {
    *out << c.name;
}

class PictureAtTheEdge : public quel::test::EditorTest,
                         public ::testing::WithParamInterface<SpreadCase> {
protected:
    void SetUp() override {
        quel::test::EditorTest::SetUp();
        static formats::TWorldObjectTable objects{};
        objects = quel::test::FixtureObjects();
        objects[4].objectname = "Spread";
        objects[4].picturefile = "spread.bmp";
        platform::WriteBlock(folder.Sub("test.wof"), &objects, sizeof objects);
        quel::test::WritePicture(folder.Sub("spread.bmp"), GetParam().width, GetParam().height,
                                 GetParam().width > 1000 ? kHuge : kWide);
    }

    // The whole window as a person sees it, with the cursor and the square
    // panel on the first square.
    QImage Window() {
        cursorx = cursory = 1;
        DrawCursor();
        ShowTileData();
        QApplication::processEvents();
        return Form1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_P(PictureAtTheEdge, ChangesNoPixelOutsideTheMap) {
    const SpreadCase& c = GetParam();
    StartMap(1, 1, c.object);
    Form1->Show();
    QApplication::processEvents();
    const QImage before = Window();

    cursorx = c.x;
    cursory = c.y;
    Press('z');
    const QImage after = Window();

    ASSERT_EQ(before.size(), after.size());
    ASSERT_GT(after.width(), kMapWidth);
    ASSERT_GT(after.height(), kMapHeight);
    // The picture is drawn on its square.
    const QColor colour = c.object == 3 ? quel::test::kHouse : c.width > 1000 ? kHuge : kWide;
    EXPECT_EQ(after.pixelColor((c.x - 1) * kSquareSize + 3, (c.y - 1) * kSquareSize + 3), colour);
    if (c.object == 3) {
        // The large object's block is not drawn over: it shows to the map's corner.
        EXPECT_EQ(after.pixelColor(kMapWidth - 1, kMapHeight - 1), colour);
    }

    const QRect map(0, 0, kMapWidth, kMapHeight);
    int changed = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (map.contains(x, y) || before.pixel(x, y) == after.pixel(x, y)) continue;
            if (changed++ == 0) first = QPoint(x, y);
        }
    }
    EXPECT_EQ(changed, 0) << "first changed pixel at " << first.x() << "," << first.y();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureAtTheEdge,
    ::testing::Values(SpreadCase{"LargeObjectAtTheLastColumnAndRow", 3, 120, 120, 19, 15},
                      SpreadCase{"WidePictureAtTheLastColumnAndRow", 4, 120, 120, 19, 15},
                      SpreadCase{"HugeBitmapAtTheLastColumnAndRow", 4, 3000, 3000, 19, 15},
                      SpreadCase{"HugeBitmapAtTheLastColumnOfTheFirstRow", 4, 3000, 3000, 20, 1},
                      SpreadCase{"HugeBitmapAtTheLastRowOfTheFirstColumn", 4, 3000, 3000, 1, 16}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
