// The fonts the windows were designed with, mapped to installed free fonts of
// similar look and width.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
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

}  // namespace platform
