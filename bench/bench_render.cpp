// Drawing a whole screen with a warm picture cache, beside the floor: a raw
// blit of the same 320 square pictures onto the same image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>
#include <vector>

#include "formats/defaults.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/world.h"
#include "quelplay/picturecache.h"
#include "quelplay/playerstore.h"

namespace {

QTemporaryDir* folder = nullptr;
constexpr int kPictures = 8;  // ground, six opaque objects and one tree

std::string PicturePath(int n) {
    return folder->path().toStdString() + "/p" + std::to_string(n) + ".bmp";
}

void MakeWorld() {
    folder = new QTemporaryDir;
    platform::SetProgramFileForTests(folder->path().toStdString() + "/quelplay");
    for (int n = 1; n <= kPictures; ++n) {
        QImage image(30, 30, QImage::Format_RGB32);
        image.fill(QColor(n * 30, 100, 200 - n * 20));
        image.setPixelColor(0, 29, QColor(255, 0, 255));
        image.save(QString::fromStdString(PicturePath(n)), "BMP");
        worldobjects[n].picturefile = "p" + std::to_string(n) + ".bmp";
        worldobjects[n].passable = 1;
    }
    worldobjects[kPictures].transparent = 1;
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) {
            mapdata.tiles[x][y].tileobject = 1 + (x * 7 + y * 3) % kPictures;
            mapdata.tiles[x][y].data = formats::kNoData;
        }
    }
    mapdata.defaulttile = 1;
    mapdata.mapname = "Bench";
    currentplayer = 1;
    GameWindow();
    RenderScreen();  // warms the cache
}

void BM_RenderScreen(benchmark::State& state) {
    for (auto _ : state) RenderScreen();
    state.counters["last_load_ms"] = lastloadtime;
}

// The same pictures, taken straight from memory and blitted in the same order
// (the tree over its ground) onto the same canvas.
void BM_RawBlit(benchmark::State& state) {
    std::vector<QImage> pictures(kPictures + 1);
    for (int n = 1; n <= kPictures; ++n) {
        pictures[n] = platform::Picture::Load(PicturePath(n)).Image();
    }
    QImage& canvas = GameWindow()->renderimg->Canvas();
    for (auto _ : state) {
        QPainter painter(&canvas);
        for (int x = 1; x <= 20; ++x) {
            for (int y = 1; y <= 16; ++y) {
                const int n = mapdata.tiles[x][y].tileobject;
                if (n == kPictures) painter.drawImage((x - 1) * 30, (y - 1) * 30, pictures[1]);
                painter.drawImage((x - 1) * 30, (y - 1) * 30, pictures[n]);
            }
        }
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

BENCHMARK(BM_RenderScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBlit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    MakeWorld();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Cache window: %s\n", cachefrm->LASTLDTIME->Caption().c_str());
    delete folder;
    return 0;
}
