// Feeds each line of the input through Tokenize and ExecuteCommand, with a
// signed-in player, a map and an object table in memory and a game folder
// holding a few script files. Errors that commands raise are the language's
// normal failures; the fuzzer looks for crashes, undefined behaviour and hangs.
#include <QApplication>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "formats/defaults.h"
#include "formats/records.h"
#include "formats/worldfiles.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelplay/choicelist.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/world.h"
#include "quelplay/mailreader.h"
#include "quelplay/mailwriter.h"
#include "quelplay/news.h"
#include "quelplay/playerstore.h"
#include "quelplay/rankings.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/script/variables.h"
#include "quelplay/title.h"
#include "tests/common/sampleplayer.h"

namespace {

formats::TPlayerRecord fixtureplayer;
formats::TMapRecord fixturemap;

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void MakeWorld() {
    char folder[] = "/tmp/quelfuzzXXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    const std::string root = folder;
    std::filesystem::create_directories(root + "/SCRIPTS/sub");
    std::filesystem::create_directories(root + "/DATA");
    WriteFile(root + "/SCRIPTS/a.txt", "SET 1 %NAME%\r\nINC GOLDINHAND 5\r\nEXTERNAL b.txt\r\n");
    WriteFile(root + "/SCRIPTS/b.txt", "IF %GOLDINHAND% > 3\r\nSET CHARM 300\r\nENDIF\r\n");
    WriteFile(root + "/SCRIPTS/self.txt", "INC 2 1\r\nEXTERNAL self.txt\r\n");
    WriteFile(root + "/SCRIPTS/bad.txt", "SET 3 x\r\nIF q > 1\r\nSET 4 y\r\n");
    WriteFile(root + "/SCRIPTS/sub/c.txt", "GOTO end\r\nSET 5 no\r\nLABEL END\r\n");
    WriteFile(root + "/secret.txt", "SET NAME leaked\r\n");
    platform::SetProgramFile(root + "/quelplay");

    currentplayer = 1;
    formats::TPlayerRecord& p = players[1];
    quel::test::MakeSamplePlayer(p, "Fuzz Tester");
    p.gender = "F";
    p.goldinhand = 5;
    p.weaponnum = 7;
    p.posx = 3;
    p.posy = 4;
    for (int i = 1; i <= formats::kWorldObjects; ++i) {
        worldobjects[i].objectname = "Object " + std::to_string(i);
        worldobjects[i].objectdata = formats::kNoData;
        worldobjects[i].amount = i;
        worldobjects[i].passable = i % 2;
    }
    for (int x = 1; x <= formats::kMapColumns; ++x) {
        for (int y = 1; y <= formats::kMapRows; ++y)
            mapdata.tiles[x][y].tileobject = (x * y) % 302 - 1;
    }
    mapdata.startscript[1] = "SET 6 start";
    mapdata.startscript[3] = "EXTERNAL a.txt";
    // A map and its world on disk, so ENTERMAP, SCREEN and RETURN load them.
    mapdata.objectfile = "Quelplay.wof";
    p.currentmap = "main";
    p.returnmap = "main";
    SaveWorldObjectFile(root + "/Quelplay.wof", worldobjects);
    SaveMapFile(root + "/main.QVX", mapdata);
    fixtureplayer = p;
    fixturemap = mapdata;

    // Every command of the language, with the game's windows made offscreen;
    // a repeating timer answers each wait (Enter, the choice list, the
    // rankings, the mail reader) at the next turn of the event loop.
    static int argc = 1;
    static char name[] = "script_fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUEL_AUDIO_DRIVER", "none");
    new QApplication(argc, argv);
    CreateGameWindows();
    InstallCommandRoutines();
    auto* answer = new QTimer;
    answer->setInterval(0);
    QObject::connect(answer, &QTimer::timeout, [] {
        waitingforkey = false;
        mailclosed = true;
        if (choicefrm->Visible()) {
            choicefrm->Hide();
            gamefrm->SetEnabled(true);
        }
        if (PlayerRankings->Visible()) PlayerRankings->Hide();
        if (newsfrm->Visible()) newsfrm->Hide();
    });
    answer->start();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every input starts from the same world and a running interpreter, so a
    // pending GOTO of one input does not mute the next.
    players[1] = fixtureplayer;
    mapdata = fixturemap;
    skipping = false;
    seekinglabel = false;
    ifdepth = 0;
    gotolabel.clear();
    choiceopen = false;
    waitingforkey = false;
    postmsgfrm->Hide();
    gamefrm->SetEnabled(true);

    platform::DialogScript dialogs;  // message boxes are recorded and answered
    // Yes/no and input boxes: Cancel, and Cancel again.
    for (int i = 0; i < 64; ++i) dialogs.Cancel();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        try {
            if (end - start == 1 && input[start] == '\x01') {
                RunStartScript();  // a line of one byte 1 runs the map's start script
            } else if (end - start == 3 && input[start] == '\x02') {
                // A line of byte 2 and two more bytes moves the player anywhere,
                // on or off the screen.
                players[1].posx = static_cast<signed char>(input[start + 1]);
                players[1].posy = static_cast<signed char>(input[start + 2]);
            } else {
                RunScriptLine(input.substr(start, end - start));
            }
        } catch (const std::exception&) {
            // The language's own failures end the line, as the key guard would.
        } catch (const platform::DialogScript::ScriptMissing&) {
        }
        start = end + 1;
    }
    return 0;
}
