// A full repaint of the map editor (DrawMap then DrawCursor) on the sample
// world's busiest map, beside its floor: reading and decoding the same picture
// files and blitting them onto the same canvas. The editor keeps no picture
// cache, so every repaint loads its pictures from disk again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QPainter>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "quelcarto/mapdrawing.h"
#include "quelcarto/mapfiles.h"
#include "quelcarto/mapwindow.h"

namespace {

const std::string kGame = QUEL_GAME_DIR;

// The sample world's main screen with its object file, cursor on (1, 1).
void OpenSampleMap() {
    platform::SetProgramFile(kGame + "/quelcarto");
    quelcarto::CreateEditorWindows();
    quelcarto::LoadMapFile(kGame + "/main.QVX");
    quelcarto::LoadWorldObjectFile(kGame + "/Quelplay.wof");
    quelcarto::cursorx = quelcarto::cursory = 1;
    quelcarto::lastcursorx = quelcarto::lastcursory = 1;
}

// The files a repaint loads: one per painted square, then the cursor's square.
std::vector<std::pair<QPoint, std::string>> PaintedFiles() {
    std::vector<std::pair<QPoint, std::string>> files;
    auto add = [&](int x, int y) {
        const formats::TMapTile& tile = quelcarto::mapdata.tiles[x][y];
        const std::string path = quelcarto::PictureFile(tile.tileobject);
        if (path.empty() || (!tile.data.Empty() && tile.data.View().front() == '!')) return;
        files.emplace_back(QPoint((x - 1) * 30, (y - 1) * 30), path);
    };
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) add(x, y);
    }
    add(1, 1);
    return files;
}

void BM_EditorRepaint(benchmark::State& state) {
    for (auto _ : state) {
        quelcarto::DrawMap();
        quelcarto::DrawCursor();
    }
    state.counters["files"] = static_cast<double>(PaintedFiles().size());
}

void BM_ReadDecodeBlitFloor(benchmark::State& state) {
    const auto files = PaintedFiles();
    QImage& canvas = quelcarto::Form1->Canvas();
    const QImage cross = quelcarto::Form1->crosshair->picture().Image();
    for (auto _ : state) {
        QPainter painter(&canvas);
        for (const auto& [at, path] : files) {
            QFile file(QString::fromStdString(path));
            file.open(QIODevice::ReadOnly);
            const QImage image = QImage::fromData(file.readAll(), "BMP");
            painter.drawImage(at, image);
        }
        painter.drawImage(0, 0, cross);
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.counters["files"] = static_cast<double>(files.size());
}

BENCHMARK(BM_EditorRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDecodeBlitFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    OpenSampleMap();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
