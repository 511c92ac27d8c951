// Another account that may write DATA, and the game folder itself, swaps the
// store, the kept letter, a message file and DATA itself for links to a
// folder of its own, again and again, while this account's game saves,
// refreshes, sends and reads letters and settles a kept letter: nothing
// outside is read or written, whatever the moment of each swap.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "formats/worldfiles.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelplay/mailfile.h"
#include "quelplay/playerstore.h"

namespace {

namespace fs = std::filesystem;
using quel::test::ChildRole;
using quel::test::ReadBytes;
using quel::test::TempDir;
using quel::test::WriteText;

constexpr const char* kSecret = "SECRETWORDS";
const char* const kSwapped[] = {"crunch.dat", "MAILSEND.PND", "2.MSG"};

bool Stopped(const std::string& game) {
    return ::access((game + "/stop").c_str(), F_OK) == 0;
}

// Swaps each name in turn, and then DATA, for a link to the same name
// outside, and back, until told to stop (a bounded number of rounds at most).
int Swapper(const std::vector<std::string>& args) {
    const std::string game = args.at(0);
    const std::string outside = args.at(1);
    const std::string data = game + "/DATA";
    for (int round = 0; round < 200000 && !Stopped(game); ++round) {
        const int which = round % 4;
        if (which == 3) {
            if (::rename(data.c_str(), (data + ".aside").c_str()) != 0) continue;
            ::symlink(outside.c_str(), data.c_str());
            ::usleep(300);
            ::unlink(data.c_str());
            if (::rename((data + ".aside").c_str(), data.c_str()) != 0) return 2;
            continue;
        }
        const std::string name = data + "/" + kSwapped[which];
        const std::string link = name + ".lnk";
        const std::string aside = name + ".aside";
        ::unlink(link.c_str());
        if (::symlink((outside + "/" + kSwapped[which]).c_str(), link.c_str()) != 0) return 3;
        const bool kept = ::rename(name.c_str(), aside.c_str()) == 0;
        ::rename(link.c_str(), name.c_str());
        ::usleep(300);
        if (kept) {
            ::rename(aside.c_str(), name.c_str());
        } else {
            struct stat st {};
            if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(name.c_str());
        }
    }
    return 0;
}
ChildRole swapper_role("shared-folder-swapper", Swapper);

// Every entry below folder with its bytes (links by where they lead).
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        if (entry.is_symlink()) {
            files[path] = "<link>";
        } else if (entry.is_regular_file()) {
            const std::vector<char> bytes = ReadBytes(path);
            files[path] = std::string(bytes.begin(), bytes.end());
        } else {
            files[path] = "<other>";
        }
    }
    return files;
}

bool HoldsSecret(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.find(kSecret) != std::string::npos) return true;
    }
    return false;
}

bool TableHoldsSecret() {
    for (const formats::TPlayerRecord& record : players) {
        if (record.name.Get().find(kSecret) != std::string::npos) return true;
    }
    return false;
}

TEST(SharedFolderRace, NothingOutsideIsReadOrWrittenWhileNamesAreSwapped) {
    quel::test::GameFolder game;
    TempDir outside;
    platform::DialogScript boxes;

    // The outside folder holds files of the names the game uses, each
    // carrying words that must never reach the game.
    auto secret = std::make_unique<formats::TPlayerTable>();
    for (formats::TPlayerRecord& record : *secret) record.name.Set(kSecret);
    formats::SavePlayerStoreFile(outside.Sub("crunch.dat"), *secret, false);
    const std::string letter = std::string("[START]\r\nFROM: Player1\r\n") + kSecret +
                               "\r\n[DATA]\r\nPLAYERINDEX\r\n1\r\nMARRAGE\r\nFALSE\r\n"
                               "ALLIANCE\r\nFALSE\r\nSENDGOLD\r\n0\r\nITEM\r\n-1\r\n[END]\r\n";
    WriteText(outside.Sub("MAILSEND.PND"), "2\r\n1\r\n5\r\n5\r\n0\r\n" + letter);
    WriteText(outside.Sub("2.MSG"), letter);
    const auto before = Snapshot(outside.path());

    ClearPlayerStore();
    players[1].name = "Player1";
    players[2].name = "Player2";
    players[1].goldinhand = 1000;
    ASSERT_TRUE(SavePlayerStore());
    currentplayer = 1;

    const int pid = quel::test::StartChild("shared-folder-swapper", {game.path(), outside.path()});
    const auto start = std::chrono::steady_clock::now();
    int rounds = 0;
    bool leaked = false;
    for (; rounds < 400 && std::chrono::steady_clock::now() - start < std::chrono::seconds(4);
         ++rounds) {
        try {
            players[1].experience = rounds;
            SavePlayer(1);
            playerstoreage = {};
            RefreshPlayerStore();
            if (rounds % 2 == 0) {
                SendLetter(1, 2, {"Letter " + std::to_string(rounds)}, 1);
            } else {
                MailReading reading(2);
                for (int shown = 0; shown < 100; ++shown) {
                    const std::optional<MessageInFile> message = reading.Next();
                    if (!message) break;
                    leaked = leaked || HoldsSecret(message->lines);
                    reading.Done();
                }
            }
            SettlePendingLetter();
        } catch (const platform::IoError&) {
            // A refusal is the right answer to a swapped name.
        }
        leaked = leaked || TableHoldsSecret();
        if (leaked) break;
    }
    WriteText(game.Sub("stop"), "");
    EXPECT_EQ(quel::test::WaitChild(pid), 0);

    EXPECT_FALSE(leaked) << "words from outside were read, after " << rounds << " rounds";
    EXPECT_EQ(Snapshot(outside.path()), before) << "something outside changed or appeared";
    for (const auto& [path, bytes] : Snapshot(game.Sub("DATA"))) {
        EXPECT_EQ(bytes.find(kSecret), std::string::npos) << path;
    }
    // The game went on between the swaps.
    playerstoreage = {};
    EXPECT_TRUE(RefreshPlayerStore());
    EXPECT_FALSE(TableHoldsSecret());
    EXPECT_GT(rounds, 20);
}

}  // namespace
