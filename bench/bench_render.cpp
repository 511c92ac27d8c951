// Drawing a whole screen with a warm picture cache, beside the floor: a raw
// blit of the same 320 square pictures onto the same image. And a screen
// whose squares show 20 distinct 5600 x 5600 JPEG pictures, drawn from a
// cold cache, with its time and peak memory beside a screen of ordinary
// pictures drawn the same way.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "formats/defaults.h"
#include "platform/files/files.h"
#include "platform/pictures/picture.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/world.h"
#include "quelplay/picturecache.h"
#include "quelplay/playerstore.h"
#include "tests/common/pictures.h"

namespace {

QTemporaryDir* folder = nullptr;
constexpr int kPictures = 8;  // ground, six opaque objects and one tree

std::string PicturePath(int n) {
    return folder->path().toStdString() + "/p" + std::to_string(n) + ".bmp";
}

void MakeWorld() {
    folder = new QTemporaryDir;
    platform::SetProgramFile(folder->path().toStdString() + "/quelplay");
    for (int n = 1; n <= kPictures; ++n) {
        quel::test::WritePicture(PicturePath(n), 30, 30, QColor(n * 30, 100, 200 - n * 20),
                                 QColor(255, 0, 255));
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

// This process's resident memory figures, in KiB.
long StatusKiB(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toLong();
        }
    }
    return -1;
}

constexpr int kHugeSide = 5600;
constexpr int kHugePictures = 20;
constexpr int kFirstHuge = 101;

// One 5600 x 5600 JPEG of coloured bands under 19 more names: to the cache
// each name is a picture of its own.
void MakeHugePictures() {
    QImage image(kHugeSide, kHugeSide, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int band = 0; band < kHugeSide; band += 50) {
        painter.fillRect(band, 0, 50, kHugeSide, QColor((band * 7) % 256, 120, (band * 3) % 256));
    }
    painter.end();
    const std::string first = folder->path().toStdString() + "/huge0.jpg";
    QImageWriter(QString::fromStdString(first), "jpeg").write(image);
    for (int i = 0; i < kHugePictures; ++i) {
        const std::string name = "huge" + std::to_string(i) + ".jpg";
        if (i > 0) {
            std::filesystem::create_hard_link(first, folder->path().toStdString() + "/" + name);
        }
        worldobjects[kFirstHuge + i].picturefile = name;
    }
}

// The map's bottom row shows the given objects, the rest the bench's usual
// squares; the cache starts empty.
void PrepareScreen(bool huge) {
    for (int x = 1; x <= 20; ++x) {
        mapdata.tiles[x][16].tileobject = huge ? kFirstHuge + x - 1 : 1 + (x * 7 + 48) % kPictures;
    }
    for (TCacheSlot& slot : cacheslots) slot = TCacheSlot{};
}

// A screen drawn from a cold cache; its peak resident memory over what was
// resident before, as a counter.
void RenderColdScreen(benchmark::State& state, bool huge) {
    long peakover = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareScreen(huge);
        const long before = StatusKiB("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts afresh
        state.ResumeTiming();
        RenderScreen();
        state.PauseTiming();
        peakover = std::max(peakover, StatusKiB("VmHWM:") - before);
        state.ResumeTiming();
    }
    PrepareScreen(false);
    state.counters["peak_over_MiB"] = static_cast<double>(peakover) / 1024.0;
}

void BM_RenderScreenOfOrdinaryPicturesCold(benchmark::State& state) {
    RenderColdScreen(state, false);
}

void BM_RenderScreenOf20HugeJpegsCold(benchmark::State& state) {
    RenderColdScreen(state, true);
}

BENCHMARK(BM_RenderScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderScreenOfOrdinaryPicturesCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderScreenOf20HugeJpegsCold)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    MakeWorld();
    MakeHugePictures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Cache window: %s\n", cachefrm->LASTLDTIME->Caption().c_str());
    delete folder;
    return 0;
}
