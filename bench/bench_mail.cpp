// Reading a long letter: the longest letter the writer sends, in short lines
// (about 3,300 of them), from its message file to the last line shown in the
// mail reader, beside the floor of reading the same file's lines alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "quelplay/mailfile.h"
#include "quelplay/mailreader.h"
#include "quelplay/playerstore.h"
#include "quelplay/title.h"

namespace {

QTemporaryDir* folder = nullptr;

std::string Path(const std::string& name) {
    return folder->path().toStdString() + "/" + name;
}

// As many numbered lines as the writer takes in one letter: its text counts
// a line break between lines.
std::vector<std::string> LongLetter() {
    std::vector<std::string> letter;
    size_t text = 0;
    for (int i = 1;; ++i) {
        std::string line = "Line " + std::to_string(i);
        const size_t more = line.size() + (letter.empty() ? 0 : 2);
        if (text + more > kMaxLetterText) break;
        text += more;
        letter.push_back(std::move(line));
    }
    return letter;
}

// Slot 1 reads; slot 2 wrote. Done once: the message file is written anew
// before each reading.
void SetUpFolder() {
    folder = new QTemporaryDir;
    platform::SetProgramFile(Path("quelplay"));
    QDir(folder->path()).mkdir("DATA");
    CreateGameWindows();
    ClearPlayerStore();
    players[1].name = "Reader";
    players[2].name = "Writer";
    currentplayer = 1;
    SavePlayerStore();
}

void BM_ShowTheLongestLetter(benchmark::State& state) {
    platform::DialogScript boxes;
    const std::vector<std::string> letter = LongLetter();
    if (!LetterFits(letter)) state.SkipWithError("the letter is longer than the writer sends");
    const std::vector<std::string> message = MessageLines("Writer", 2, letter, false, false, 0);
    size_t shown = 0;
    // The reader's "Close" is pressed as soon as the letter is on screen.
    QTimer close;
    close.setInterval(0);
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (!readmailfrm->Visible()) return;
        shown = size_t(readmailfrm->body->LineCount());
        readmailfrm->Button1Click();
    });
    for (auto _ : state) {
        state.PauseTiming();
        AppendMessage(1, message);
        shown = 0;
        close.start();
        state.ResumeTiming();
        ReadMail(1);
        state.PauseTiming();
        close.stop();
        state.ResumeTiming();
    }
    if (shown < letter.size()) state.SkipWithError("the letter was not shown whole");
    if (!boxes.shown().empty()) state.SkipWithError(boxes.shown().front().text.c_str());
}

// The floor: the same message file's lines read into memory.
void BM_ReadTheLetterFile(benchmark::State& state) {
    const std::vector<std::string> message =
        MessageLines("Writer", 2, LongLetter(), false, false, 0);
    const std::string path = Path("DATA/floor.MSG");
    platform::WriteTextLines(path, message);
    for (auto _ : state) benchmark::DoNotOptimize(platform::ReadTextLines(path).size());
}

BENCHMARK(BM_ShowTheLongestLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTheLetterFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    SetUpFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete folder;
    return 0;
}
