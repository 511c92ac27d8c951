// Fonts made while fitting is deferred: they wait, sized in points to the size
// asked, until their window is first shown, and are then the fonts made
// without deferring; a window shown meanwhile or made afterwards is not held up.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <memory>

#include "platform/windows/fonts.h"

namespace {

// The font, size and style that fitting decides.
void ExpectSameFont(const QFont& got, const QFont& want) {
    EXPECT_EQ(got.families(), want.families());
    EXPECT_EQ(got.pixelSize(), want.pixelSize());
    EXPECT_EQ(got.bold(), want.bold());
    EXPECT_EQ(got.italic(), want.italic());
}

TEST(DeferredFonts, WaitUntilTheWindowIsFirstShownThenAreTheFittedFonts) {
    auto window = std::make_unique<QWidget>();
    QLabel* label = nullptr;
    QLabel* inherits = nullptr;
    {
        const platform::DeferredFontFitting deferred;
        window->setFont(platform::WindowsFont("Century Gothic", 11));
        label = new QLabel("Bookman", window.get());
        label->setFont(platform::WindowsFont("Bookman Old Style", 14, true, true));
        inherits = new QLabel("Gothic", window.get());
        // Unknown names are not fitted: nothing to wait for.
        EXPECT_EQ(platform::WindowsFont("No Such Font", 12).pixelSize(), 12);
    }
    EXPECT_EQ(label->font().pixelSize(), -1);
    EXPECT_EQ(window->font().pixelSize(), -1);

    window->show();
    ExpectSameFont(label->font(), platform::WindowsFont("Bookman Old Style", 14, true, true));
    ExpectSameFont(window->font(), platform::WindowsFont("Century Gothic", 11));
    ExpectSameFont(inherits->font(), platform::WindowsFont("Century Gothic", 11));
}

TEST(DeferredFonts, AWindowLaidOutWithoutShowingFitsOnRequest) {
    QWidget window;
    auto* label = new QLabel("Z", &window);
    {
        const platform::DeferredFontFitting deferred;
        label->setFont(platform::WindowsFont("Lucida Calligraphy", 16));
    }
    platform::FitDeferredFonts(window);
    ExpectSameFont(label->font(), platform::WindowsFont("Lucida Calligraphy", 16));
}

TEST(DeferredFonts, AFontFittedBeforeIsNotDeferred) {
    const QFont fitted = platform::WindowsFont("Book Antiqua", 16, true, true);
    const platform::DeferredFontFitting deferred;
    ExpectSameFont(platform::WindowsFont("Book Antiqua", 16, true, true), fitted);
}

TEST(DeferredFonts, TwoRequestsAskingTheSameSizeAreNotMixedUp) {
    // MS Sans Serif is taken at nine tenths: 11 and 12 pixels both ask 10...
    // at least two sizes meet somewhere; whichever comes second is fitted at
    // once, and each label ends with its own fitted font.
    QWidget window;
    std::vector<std::pair<QLabel*, int>> labels;
    {
        const platform::DeferredFontFitting deferred;
        for (int pixels = 5; pixels <= 24; ++pixels) {
            auto* label = new QLabel("x", &window);
            label->setFont(platform::WindowsFont("MS Sans Serif", pixels));
            labels.emplace_back(label, pixels);
        }
    }
    platform::FitDeferredFonts(window);
    for (const auto& [label, pixels] : labels) {
        SCOPED_TRACE(pixels);
        ExpectSameFont(label->font(), platform::WindowsFont("MS Sans Serif", pixels));
    }
}

TEST(DeferredFonts, AWindowAlreadyShownIsFittedWhenTheDeferringEnds) {
    QWidget window;
    window.show();
    auto* label = new QLabel("Z", &window);
    {
        const platform::DeferredFontFitting deferred;
        label->setFont(platform::WindowsFont("Lucida Handwriting", 13));
    }
    ExpectSameFont(label->font(), platform::WindowsFont("Lucida Handwriting", 13));
}

}  // namespace
