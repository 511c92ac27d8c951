// Feeds each input as a player's message file through ReadMail, with the
// windows made on the offscreen platform, a store of a few players on disk
// and every wait answered at once (as if "Close" were pressed). Message files
// are written by other copies of the game and by anyone with the folder: the
// fuzzer looks for crashes, undefined behaviour and hangs, and checks that
// each reading ends with the window closed and the game window enabled.
#include <QApplication>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/mailreader.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/title.h"

namespace {

std::string root;
formats::TPlayerTable* fixtureplayers = nullptr;

void MakeWorld() {
    // Every reading saves the store; on a memory file system that costs
    // nothing, so the runs go to the file handling, not the disk.
    char folder[] = "/dev/shm/quelmailfuzzXXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    root = folder;
    std::filesystem::create_directories(root + "/DATA");
    platform::SetProgramFile(root + "/quelplay");
    static int argc = 1;
    static char name[] = "mail_fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
    CreateGameWindows();
    InstallCommandRoutines();

    ClearPlayerStore();
    for (int slot = 1; slot <= 4; ++slot) {
        players[slot].name = "Player " + std::to_string(slot);
        players[slot].goldinhand = 100 * slot;
    }
    currentplayer = 1;
    SavePlayerStore();
    fixtureplayers = new formats::TPlayerTable(players);

    // Every wait of the reading ends at the next turn of the event loop.
    auto* answer = new QTimer;
    answer->setInterval(0);
    QObject::connect(answer, &QTimer::timeout, [] { mailclosed = true; });
    answer->start();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    players = *fixtureplayers;
    players[1].messages = 1;
    {
        std::ofstream out(root + "/DATA/1.MSG", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::DialogScript dialogs;  // message boxes are recorded and answered
    gamefrm->SetEnabled(false);
    platform::Guarded([] { ReadMail(1); });
    // Whatever the file held, the reading is over: the window gone, the game
    // window back, the file taken.
    if (readmailfrm->Visible() || !gamefrm->Enabled() || inmessage) std::abort();
    if (std::filesystem::exists(root + "/DATA/1.MSG")) std::abort();
    return 0;
}
