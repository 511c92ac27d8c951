// Playing the sample world: a key press from the key event to the saved
// store, beside one flushed atomic write of the same 243,200 bytes; entering
// the game after sign-in (monster database, object file, map, first drawn
// screen), beside raw reads of the same files and one raw blit of the screen;
// and the peak resident memory after entering, beside a bare Qt window's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "formats/worldfiles.h"
#include "platform/files/files.h"
#include "platform/pictures/picture.h"
#include "platform/sound/media.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/world.h"
#include "quelplay/picturecache.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/title.h"
#include "tests/common/sampleplayer.h"

namespace {

QTemporaryDir* folder = nullptr;
// Every box the game shows is answered at once and recorded: a benchmark that
// meets one reports an error instead of waiting for a person.
platform::DialogScript* boxes = nullptr;

// An error in state when the game showed any box since the last look.
size_t boxesseen = 0;
void FailOnBoxes(benchmark::State& state) {
    if (boxes->shown().size() == boxesseen) return;
    const std::string text = "the game showed a box: " + boxes->shown()[boxesseen].text;
    boxesseen = boxes->shown().size();
    state.SkipWithError(text.c_str());
}

std::string GameFile(const std::string& name) {
    return folder->path().toStdString() + "/" + name;
}

// A copy of the built game folder with one player on the village green, just
// below its signpost, entered as sign-in enters it.
void EnterSampleWorld() {
    boxes = new platform::DialogScript;
    // The game installs its script commands at start; the village's start-up
    // script plays music through them.
    InstallCommandRoutines();
    folder = new QTemporaryDir;
    std::filesystem::copy(QUEL_GAME_DIR, folder->path().toStdString(),
                          std::filesystem::copy_options::recursive);
    platform::SetProgramFile(GameFile("quelplay"));
    CreateGameWindows();
    ClearPlayerStore();
    currentplayer = 1;
    formats::TPlayerRecord& p = players[1];
    quel::test::MakeSamplePlayer(p, "Bench");
    p.password = "pw";
    p.worldname = "Quelplay";
    p.currentmap = "main";
    p.picture = "male1.bmp";
    p.posx = p.lastx = 11;
    p.posy = p.lasty = 12;
    SavePlayerStore();
    LoadMonsterFile();
    gamefrm->Show();
    platform::ProcessMessages();
}

void BM_KeyPressOntoASign(benchmark::State& state) {
    for (auto _ : state) {
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(gamefrm, &up);
    }
    if (players[currentplayer].posy != 12) state.SkipWithError("the sign did not bar the way");
    FailOnBoxes(state);
}

void BM_FlushedAtomicWriteOfTheStore(benchmark::State& state) {
    const std::string path = GameFile("DATA/floor.dat");
    for (auto _ : state)
        platform::ReplaceFile(path, players.Data(), formats::TPlayerTable::Bytes(), true);
}

void BM_EnterTheGame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A first entry: no picture cached yet.
        for (TCacheSlot& slot : cacheslots) slot = TCacheSlot{};
        players[currentplayer].posx = players[currentplayer].lastx = 11;
        players[currentplayer].posy = players[currentplayer].lasty = 12;
        state.ResumeTiming();
        LoadMonsterFile();
        EnterMap();
        UpdateStats();
    }
    FailOnBoxes(state);
}

// A file read as the system gives it, at most the buffer's size: no name
// looked up, nothing checked, nothing spared.
bool RawRead(const std::string& path, std::vector<char>& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return true;
}

// The same files read raw into memory, and the 600 x 480 screen blitted once.
void BM_RawReadsAndOneBlit(benchmark::State& state) {
    std::vector<std::string> files = {"mondb.dat", "Quelplay.wof", "main.QVX", "male1.bmp"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GameFile("tiles"))) {
        files.push_back("tiles/" + entry.path().filename().string());
    }
    std::vector<char> buffer(formats::kMonsterFileBytes);
    QImage screen(600, 480, QImage::Format_RGB32);
    screen.fill(Qt::darkGreen);
    QImage& canvas = gamefrm->renderimg->Canvas();
    for (auto _ : state) {
        for (const std::string& name : files) {
            if (!RawRead(GameFile(name), buffer)) {
                state.SkipWithError(("cannot read " + name).c_str());
                return;
            }
        }
        QPainter painter(&canvas);
        painter.drawImage(0, 0, screen);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

BENCHMARK(BM_KeyPressOntoASign)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushedAtomicWriteOfTheStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterTheGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadsAndOneBlit)->Unit(benchmark::kMillisecond);

// The high-water mark of this process image; unlike getrusage's, it starts
// afresh at exec, so a child started by the benchmark does not inherit it.
long PeakResidentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ')[0].toLong();
    }
    return -1;
}

// Run in a process of its own, so its peak is its own.
int MeasurePeak(const std::string& what) {
    // The copy of the game folder goes with the process, whatever it answers.
    struct RemoveFolder {
        ~RemoveFolder() {
            delete folder;
            folder = nullptr;
        }
    } remove_folder;
    if (what == "game") {
        EnterSampleWorld();
        // The village plays its tune from its start-up script.
        if (!Form1->music->IsPlaying()) {
            std::printf("-1\n");
            return 1;
        }
    } else {
        auto* window = new QWidget;
        window->resize(790, 564);
        window->show();
        platform::ProcessMessages();
    }
    std::printf("%ld\n", PeakResidentKiB());
    return 0;
}

long PeakOf(const char* self, const char* what) {
    QProcess child;
    child.start(QString::fromLocal8Bit(self), {"--peak-of", what});
    child.waitForFinished(60000);
    return child.readAllStandardOutput().trimmed().toLong();
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // The music plays through the silent driver: the same synthesizer and
    // soundfont in memory, no sound device needed.
    setenv("QUEL_AUDIO_DRIVER", "none", 0);
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--peak-of") == 0) return MeasurePeak(argv[2]);

    EnterSampleWorld();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const long game = PeakOf(argv[0], "game");
    std::printf(
        "Peak resident memory after entering the sample world, its music playing: %ld KiB\n", game);
    std::printf("Peak resident memory of a bare Qt window: %ld KiB\n", PeakOf(argv[0], "bare"));
    delete folder;
    delete boxes;
    // A child that could not enter or play counts as a failed benchmark.
    return game > 0 ? 0 : 1;
}
