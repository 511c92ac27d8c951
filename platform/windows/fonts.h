// The fonts the windows were designed with, mapped to installed free fonts of
// similar look and width.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

namespace platform {

// The installed family that stands in for a Windows font name (compared
// without case); an unknown name is passed on as it is.
QString FamilyFor(const std::string& windows_name);

// A font sized in pixels (the windows give most sizes so): the character
// height of the original font. The stand-in takes that size, or less where its
// lines are taller than the original's, so text fits the labels laid out for
// the original.
QFont WindowsFont(const std::string& name, int pixel_size, bool bold = false, bool italic = false);
// A font sized in points (the editors' 8-point MS Sans Serif), taken at 96
// dots per inch as the layouts were: the same font as its size in pixels.
QFont WindowsFontPt(const std::string& name, int point_size, bool bold = false,
                    bool italic = false);

// While one of these lives, WindowsFont leaves the fitting of a stand-in to its
// window's first show: fitting measures the stand-in, which loads its face,
// and most windows made at start are never shown. Each window made meanwhile
// fits its fonts when first shown, before its show handler runs; until then
// a font waiting to be fitted is sized in points to the size asked.
class DeferredFontFitting {
public:
    DeferredFontFitting();
    ~DeferredFontFitting();
    DeferredFontFitting(const DeferredFontFitting&) = delete;
    DeferredFontFitting& operator=(const DeferredFontFitting&) = delete;
};

// Forgets the sizes measured so far, as the program starts: each stand-in is
// measured again when next asked for (and a window made while fitting is
// deferred waits for its first show again).
void ForgetFittedFonts();

// Fits every font of window and its controls that waits to be fitted (as its
// first show does); for tests that lay a window out without showing it.
void FitDeferredFonts(QWidget& window);

}  // namespace platform
