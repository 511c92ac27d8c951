// Where the pictures are written: the window pictures' folder and the game
// folder, and how many writes failed.
#pragma once

#include <QImage>
#include <QString>

namespace genpictures {

// The folders the pictures go to; set before the first picture is saved.
void SetPictureFolders(const QString& window_dir, const QString& game_dir);
// How many pictures could not be written; each is reported on the standard error.
int SaveFailures();

// Writes img to path in format, making its folder as needed.
void Save(const QImage& img, const QString& path, const char* format, int quality = -1);
// A window picture: a JPEG when its name ends in .jpg, a bitmap otherwise.
void SaveWindow(const QImage& img, const QString& name);
// A bitmap of the game folder; name may start with a subfolder (tiles/).
void SaveGame(const QImage& img, const QString& name);
// The path of a window picture called name.
QString WindowPicturePath(const QString& name);

}  // namespace genpictures
