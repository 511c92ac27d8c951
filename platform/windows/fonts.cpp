#include "platform/windows/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/windows/application.h"

namespace platform {

namespace {

struct FontMatch {
    const char* windows_name;
    const char* family;
    QFont::StyleHint hint;
    // The original's line (ascent plus descent) per pixel of character
    // height; 0 for a bitmap font, whose lines come in fixed sizes.
    double line_per_pixel;
    // The stand-in's size per pixel of the original's character height, where
    // the stand-in runs wider than the original at the same size: the windows
    // were laid out for the original's widths.
    double size_per_pixel = 1.0;
    // A narrower face of the family, where the original's letters are narrow.
    int stretch = QFont::Unstretched;
};

// Families of the fonts-dejavu-core, fonts-dejavu-extra and fonts-urw-base35
// packages; the URW fonts keep the widths of the fonts they stand in for, where
// one exists.
constexpr FontMatch kFonts[] = {
    // Measured over every window of the four programs: DejaVu Sans Condensed
    // at nine tenths of the size is the widest face whose captions all fit
    // the room the layouts give them (at full size "Special Attack Additional
    // Attack Points: " and "Current Cursor Position:    X: " run into the
    // edits beside them).
    {"MS Sans Serif", "DejaVu Sans", QFont::SansSerif, 0, 0.9, QFont::SemiCondensed},
    {"Terminal", "DejaVu Sans Mono", QFont::Monospace, 0},
    // At full size the statistics panel's captions run into their values
    // ("Armour" ends where its value begins).
    {"Century Gothic", "URW Gothic", QFont::SansSerif, 1.23, 0.9},
    {"Book Antiqua", "P052", QFont::Serif, 1.17},
    {"Bookman Old Style", "URW Bookman", QFont::Serif, 1.17},
    {"Lucida Calligraphy", "Z003", QFont::Cursive, 1.34},
    {"Lucida Handwriting", "Z003", QFont::Cursive, 1.34},
    {"Arial", "Nimbus Sans", QFont::SansSerif, 1.12},
    {"Courier New", "Nimbus Mono PS", QFont::Monospace, 1.13},
    {"Times New Roman", "Nimbus Roman", QFont::Serif, 1.11},
};

// The line heights the two bitmap fonts come in. Asked for a character
// height, the system took the tallest line that was not taller (MS Sans Serif
// lines hold some leading above the letters, hence the offset).
int BitmapLine(const std::string& name, int pixels) {
    if (name == "Terminal") {
        constexpr int kLines[] = {6, 8, 12, 16, 18};
        int line = kLines[0];
        for (int l : kLines) {
            if (l <= pixels) line = l;
        }
        return line;
    }
    return pixels + 2;  // MS Sans Serif: 11 -> 13, 13 -> 16 ...
}

const FontMatch* Find(const std::string& name) {
    const QString wanted = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    for (const FontMatch& m : kFonts) {
        if (wanted.compare(QLatin1String(m.windows_name), Qt::CaseInsensitive) == 0) return &m;
    }
    return nullptr;
}

QFont Make(const std::string& name, bool bold, bool italic) {
    QFont font;
    if (const FontMatch* m = Find(name)) {
        font.setFamilies(
            QStringList{QString::fromLatin1(m->family), QStringLiteral("DejaVu Sans")});
        font.setStyleHint(m->hint);
        font.setStretch(m->stretch);
    } else {
        font.setFamily(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

int AskedPixelSize(const FontMatch& match, int pixels) {
    return std::max(1, static_cast<int>(std::lround(pixels * match.size_per_pixel)));
}

using FitKey = std::tuple<const FontMatch*, int, bool, bool>;

std::map<FitKey, int>& FittedSizes() {
    static std::map<FitKey, int> fitted;
    return fitted;
}

bool HaveGui() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The windows were laid out for the originals' line heights: a label is as
// tall as its lines were. A stand-in whose lines are taller at the same size
// would show its letters cut at the bottom, so it is made as large as fits the
// original's line, never larger than asked.
int FittedPixelSize(const FontMatch& match, QFont font, int pixels) {
    const int asked = AskedPixelSize(match, pixels);
    if (!HaveGui()) return asked;
    const int line = match.line_per_pixel > 0
                         ? static_cast<int>(std::lround(pixels * match.line_per_pixel))
                         : BitmapLine(match.windows_name, pixels);
    const FitKey key = std::make_tuple(&match, pixels, font.bold(), font.italic());
    if (auto it = FittedSizes().find(key); it != FittedSizes().end()) return it->second;
    int size = asked;
    for (; size > 1; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        if (metrics.ascent() + metrics.descent() <= line) break;
    }
    FittedSizes()[key] = size;
    return size;
}

}  // namespace

void ForgetFittedFonts() {
    FittedSizes().clear();
}

namespace {

// --- Fitting left to a window's first show ---------------------------------------

int deferring = 0;

// A font waiting to be fitted is sized in points, which no fitted font is, so
// it is told apart from every other by these.
using WaitKey = std::tuple<QStringList, double, bool, bool>;

WaitKey WaitKeyOf(const QFont& font) {
    return std::make_tuple(font.families(), font.pointSizeF(), font.bold(), font.italic());
}

struct Waiting {
    const FontMatch* match;
    int pixels;
};

std::map<WaitKey, Waiting>& WaitingFonts() {
    static std::map<WaitKey, Waiting> waiting;
    return waiting;
}

void FitFont(QWidget& widget) {
    if (!widget.testAttribute(Qt::WA_SetFont)) return;
    QFont font = widget.font();
    if (font.pixelSize() > 0) return;
    const auto it = WaitingFonts().find(WaitKeyOf(font));
    if (it == WaitingFonts().end()) return;
    font.setPixelSize(FittedPixelSize(*it->second.match, font, it->second.pixels));
    widget.setFont(font);
}

// Fits a window's fonts when it is first shown, before its own show handler.
class FitOnFirstShow : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            window->removeEventFilter(this);
            Guarded([window] { FitDeferredFonts(*window); });
        }
        return false;
    }
};

}  // namespace

QString FamilyFor(const std::string& windows_name) {
    if (const FontMatch* m = Find(windows_name)) return QString::fromLatin1(m->family);
    return QString::fromLatin1(windows_name.data(), static_cast<qsizetype>(windows_name.size()));
}

QFont WindowsFont(const std::string& name, int pixel_size, bool bold, bool italic) {
    QFont font = Make(name, bold, italic);
    const int pixels = pixel_size > 0 ? pixel_size : 11;
    const FontMatch* m = Find(name);
    if (!m) {
        font.setPixelSize(pixels);
        return font;
    }
    if (deferring > 0 && HaveGui() &&
        !FittedSizes().count(std::make_tuple(m, pixels, bold, italic))) {
        // The layouts' 96 dots per inch: the size asked, in points.
        font.setPointSizeF(AskedPixelSize(*m, pixels) * 72.0 / 96.0);
        const auto [it, fresh] = WaitingFonts().try_emplace(WaitKeyOf(font), Waiting{m, pixels});
        if (fresh || (it->second.match == m && it->second.pixels == pixels)) return font;
        // Another request waits as the same font: this one is fitted now.
    }
    font.setPixelSize(FittedPixelSize(*m, font, pixels));
    return font;
}

DeferredFontFitting::DeferredFontFitting() {
    ++deferring;
}

DeferredFontFitting::~DeferredFontFitting() {
    if (--deferring > 0 || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    static FitOnFirstShow* filter = new FitOnFirstShow;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            FitDeferredFonts(*window);
        } else {
            window->installEventFilter(filter);
        }
    }
}

void FitDeferredFonts(QWidget& window) {
    if (WaitingFonts().empty()) return;
    FitFont(window);
    for (QWidget* control : window.findChildren<QWidget*>()) FitFont(*control);
}

QFont WindowsFontPt(const std::string& name, int point_size, bool bold, bool italic) {
    // The layouts were measured at 96 dots per inch, whatever the screen's.
    const int points = point_size > 0 ? point_size : 8;
    return WindowsFont(name, static_cast<int>(std::lround(points * 96.0 / 72.0)), bold, italic);
}

}  // namespace platform
