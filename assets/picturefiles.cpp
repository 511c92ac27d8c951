/*
 * Writes finished pictures to disk under two folders kept as file-wide state, which
 * SetPictureFolders must fill first. A failed write is reported and counted but does not stop the
 * run; the total later decides the program's exit status.
 */
#include "assets/picturefiles.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace genpictures {

namespace {

QString g_windowDir;
QString g_gameDir;
int g_failures = 0;

}  // namespace

void SetPictureFolders(const QString& window_dir, const QString& game_dir) {
    g_windowDir = window_dir;
    g_gameDir = game_dir;
}

int SaveFailures() {
    return g_failures;
}

void Save(const QImage& img, const QString& path, const char* format, int quality) {
    // The result is not checked here, since a folder that could not be made shows up as a failed
    // save below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!img.save(path, format, quality)) {
        std::fprintf(stderr, "genpictures: cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}
void SaveWindow(const QImage& img, const QString& name) {
    // The ending is matched with its case, so a name in .JPG would be written as a bitmap.
    Save(img, WindowPicturePath(name), name.endsWith(".jpg") ? "JPG" : "BMP", 92);
}
void SaveGame(const QImage& img, const QString& name) {
    Save(img, g_gameDir + "/" + name, "BMP");
}

QString WindowPicturePath(const QString& name) {
    return g_windowDir + "/" + name;
}

}  // namespace genpictures
