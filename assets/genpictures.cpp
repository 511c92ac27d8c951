// Draws the programs' pictures: the window pictures (title, decoration,
// sign-in, news background, loading picture, frames, death picture, map
// editor crosshair, window icons) and the pictures that lie in the game folder
// (player pictures, the default picture, the sample world's squares).
//
// Usage: genpictures <window-pictures-folder> <game-folder>
//
// Everything is drawn with QPainter from fixed seeds, so every build gives the
// same bytes. Pictures that are drawn transparently keep a magenta background,
// and their bottom-left pixel is always that colour, since a bitmap's
// transparent colour is its bottom-left pixel.
//
// Each kind of picture is drawn by a file of its own, on the drawing that
// drawing.h shares; picturefiles.h writes them.
#include <QDir>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "assets/figurepictures.h"
#include "assets/markpictures.h"
#include "assets/picturefiles.h"
#include "assets/playpictures.h"
#include "assets/tilepictures.h"
#include "assets/titlepictures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: genpictures <window-pictures-folder> <game-folder>\n");
        return 2;
    }
    // Drawing text needs a GUI application; no display is involved.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const QString window_dir = QString::fromLocal8Bit(argv[1]);
    const QString game_dir = QString::fromLocal8Bit(argv[2]);
    genpictures::SetPictureFolders(window_dir, game_dir);
    QDir().mkpath(window_dir);
    QDir().mkpath(game_dir);

    genpictures::DrawTitlePictures();
    genpictures::DrawPlayPictures();
    genpictures::DrawMarkPictures();

    genpictures::DrawFigurePictures();
    genpictures::DrawTilePictures();
    return genpictures::SaveFailures() == 0 ? 0 : 1;
}
