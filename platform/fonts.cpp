/*
 * Turns Windows font names into Qt fonts by way of one constant table. Find looks a name up, Make
 * sets family, style hint, weight and slant from the result, and the two public font functions add
 * a size in pixels or in points. FamilyFor uses the same look-up for the name alone.
 */
#include "platform/fonts.h"

#include <utility>

namespace platform {

namespace {

struct FontMatch {
    const char* windows_name;
    const char* family;
    QFont::StyleHint hint;
};

// Families of the fonts-dejavu-core and fonts-urw-base35 packages.
constexpr FontMatch kFonts[] = {
    {"MS Sans Serif", "DejaVu Sans", QFont::SansSerif},
    {"Terminal", "DejaVu Sans Mono", QFont::Monospace},
    {"Century Gothic", "URW Gothic", QFont::SansSerif},
    {"Book Antiqua", "P052", QFont::Serif},
    {"Bookman Old Style", "URW Bookman", QFont::Serif},
    {"Lucida Calligraphy", "Z003", QFont::Cursive},
    {"Lucida Handwriting", "Z003", QFont::Cursive},
    {"Arial", "Nimbus Sans", QFont::SansSerif},
    {"Courier New", "Nimbus Mono PS", QFont::Monospace},
    {"Times New Roman", "Nimbus Roman", QFont::Serif},
};

// Returns a pointer into the constant table, so it stays valid, or nullptr for a name not listed;
// "ARIAL" finds the "Arial" row.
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
        // Qt tries the families in order, so DejaVu Sans steps in when the first is not installed.
        font.setFamilies(
            QStringList{QString::fromLatin1(m->family), QStringLiteral("DejaVu Sans")});
        font.setStyleHint(m->hint);
    } else {
        font.setFamily(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace

QString FamilyFor(const std::string& windows_name) {
    if (const FontMatch* m = Find(windows_name)) return QString::fromLatin1(m->family);
    return QString::fromLatin1(windows_name.data(), static_cast<qsizetype>(windows_name.size()));
}

QFont WindowsFont(const std::string& name, int pixel_size, bool bold, bool italic) {
    QFont font = Make(name, bold, italic);
    // Qt refuses sizes of 0 or less, so these become 11 pixels, close to 8 points at 96 dots per
    // inch (8 * 96 / 72 = 10.67).
    font.setPixelSize(pixel_size > 0 ? pixel_size : 11);
    return font;
}

QFont WindowsFontPt(const std::string& name, int point_size, bool bold, bool italic) {
    QFont font = Make(name, bold, italic);
    font.setPointSize(point_size > 0 ? point_size : 8);
    return font;
}

}  // namespace platform
