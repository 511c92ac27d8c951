#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <string>

#include "platform/windows/controls.h"
#include "platform/windows/fonts.h"
#include "tests/common/control_events.h"

namespace {

TEST(Fonts, EveryWindowsFontMapsToAnInstalledFamily) {
    for (const char* name :
         {"MS Sans Serif", "Terminal", "Century Gothic", "Book Antiqua", "Bookman Old Style",
          "Lucida Calligraphy", "Lucida Handwriting", "Arial", "Courier New", "Times New Roman"}) {
        // The family actually used for the font, not a fallback.
        const QFontInfo used(platform::WindowsFont(name, 16));
        // (It may carry its foundry: "URW Bookman [urw]".)
        EXPECT_TRUE(used.family().startsWith(platform::FamilyFor(name)))
            << name << " -> " << used.family().toStdString();
    }
    EXPECT_EQ(platform::FamilyFor("bookman old style"), "URW Bookman");
    const QFont font = platform::WindowsFont("Book Antiqua", 16, true, true);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    // Points are taken at 96 dots per inch: 8 points are 11 pixels.
    EXPECT_EQ(platform::WindowsFontPt("MS Sans Serif", 8),
              platform::WindowsFont("MS Sans Serif", 11));
}

// MS Sans Serif's letters are narrow: its stand-in is the condensed face of
// its family, narrower than the plain one at the same size.
TEST(Fonts, MsSansSerifStandsInCondensed) {
    const QFont font = platform::WindowsFont("MS Sans Serif", 11);
    EXPECT_TRUE(QFontInfo(font).styleName().contains("Condensed"))
        << QFontInfo(font).styleName().toStdString();
    QFont plain(font);
    plain.setStretch(QFont::Unstretched);
    const QString caption = "Special Attack Additional Attack Points: ";
    EXPECT_LT(QFontMetrics(font).horizontalAdvance(caption),
              QFontMetrics(plain).horizontalAdvance(caption));
}

// A stand-in keeps the size asked for unless its lines (ascent and descent)
// are taller than the original's; then it is the largest size that fits.
struct FontLineCase {
    const char* name;
    int pixels;
    bool bold;
    int line;  // the original's line height at that size
    int most;  // the size the stand-in takes at most: less where it runs wider
};

class FontLine : public ::testing::TestWithParam<FontLineCase> {};

TEST_P(FontLine, FitsTheOriginalsLineAndIsAsLargeAsFits) {
    const FontLineCase& c = GetParam();
    QFont font = platform::WindowsFont(c.name, c.pixels, c.bold);
    ASSERT_LE(font.pixelSize(), c.most);
    const QFontMetrics metrics(font);
    EXPECT_LE(metrics.ascent() + metrics.descent(), c.line) << font.pixelSize() << " px";
    if (font.pixelSize() < c.most) {
        font.setPixelSize(font.pixelSize() + 1);
        const QFontMetrics larger(font);
        EXPECT_GT(larger.ascent() + larger.descent(), c.line) << "could be larger";
    }
}

void PrintTo(const FontLineCase& c, std::ostream* os) {
    *os << c.name << ' ' << c.pixels;
}

INSTANTIATE_TEST_SUITE_P(
    Originals, FontLine,
    ::testing::Values(FontLineCase{"Terminal", 13, true, 12, 13},         // the 8 x 12 cell
                      FontLineCase{"Terminal", 8, false, 8, 8},           // the 8 x 8 cell
                      FontLineCase{"MS Sans Serif", 11, false, 13, 10},   // 8 point
                      FontLineCase{"Book Antiqua", 16, true, 19, 16},     // two lines in 40
                      FontLineCase{"Century Gothic", 11, false, 14, 10},  // statistics panel
                      FontLineCase{"Lucida Calligraphy", 16, false, 21, 16}),
    [](const ::testing::TestParamInfo<FontLineCase>& info) {
        std::string name = std::string(info.param.name) + std::to_string(info.param.pixels);
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

}  // namespace
