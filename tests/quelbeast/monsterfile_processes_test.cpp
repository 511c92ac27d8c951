// The editor saving mondb.dat while a game copy signs players in: the game
// reads the old or the new database, never a short or mixed one.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "quelbeast/monsterwindow.h"

using quel::test::ChildRole;
using quel::test::GameFolder;
using quel::test::StartChild;
using quel::test::WaitChild;

namespace {

// A game copy reading the database over and over until told to stop: exit 1
// on a short read, 2 when the first and the last monster come from different
// saves, 3 when the file is not there at all.
int Reader(const std::vector<std::string>& args) {
    const std::string path = args[0] + "/mondb.dat";
    const std::string started = args[0] + "/reading";
    const std::string stop = args[0] + "/stop";
    auto table = std::make_unique<formats::TMonsterTable>();
    for (long reads = 0;; ++reads) {
        if (reads == 0) quel::test::WriteText(started, "");
        if (reads > 0 && platform::FileExists(stop)) return 0;
        try {
            if (platform::ReadBlock(path, table->Data(), table->Bytes(),
                                    platform::ShortRead::Fail) != table->Bytes()) {
                return 1;
            }
        } catch (const platform::IoError& e) {
            return e.code() == platform::IoError::ReadBeyondEnd ? 1 : 3;
        }
        if ((*table)[1].str != (*table)[1000].str) return 2;
    }
}
ChildRole reader_role("mondb-reader", Reader);

TEST(MonsterFileProcesses, SavesWhileAGameReadsNeverGiveAShortOrMixedRead) {
    GameFolder game;
    quelbeast::ResetMonsters();
    quelbeast::SaveMonsterFile();
    const int pid = StartChild("mondb-reader", {game.path()});
    // Saves go on until the reader has started, and a dozen more.
    for (int save = 1, after = 0; after < 12; ++save) {
        ASSERT_LT(save, 2000) << "the reader never started";
        if (platform::FileExists(game.Sub("reading"))) ++after;
        quelbeast::monsterdb[1].str = save;
        quelbeast::monsterdb[1000].str = save;
        quelbeast::SaveMonsterFile();
    }
    quel::test::WriteText(game.Sub("stop"), "");
    EXPECT_EQ(WaitChild(pid), 0);
}

}  // namespace
