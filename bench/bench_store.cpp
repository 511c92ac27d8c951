// The player store save that ends every key press, and the monster database
// load of sign-in, each beside its floor: the same bytes moved raw.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/worldfiles.h"
#include "platform/files/files.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"

namespace {

// A game folder of its own under the system's temporary folder, on the same
// file system the tests use.
struct BenchFolder {
    std::string path;
    BenchFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "quel-bench-XXXXXX").string();
        path = ::mkdtemp(templ.data());
        std::filesystem::create_directories(path + "/DATA");
        platform::SetProgramFile(path + "/quelplay");
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

void BM_SavePlayer(benchmark::State& state) {
    Folder();
    RefreshPlayerStore();
    currentplayer = 1;
    for (auto _ : state) {
        players[1].goldinhand = players[1].goldinhand + 1;
        SavePlayer(1);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(formats::kPlayerStoreBytes));
}

// The floor of a save: one atomic replace of the same bytes, same flush.
void BM_SavePlayerFloor(benchmark::State& state) {
    const bool flush = state.range(0) != 0;
    const std::string path = Folder().path + "/DATA/floor.dat";
    std::vector<char> bytes(formats::kPlayerStoreBytes, 'x');
    for (auto _ : state) {
        bytes[0]++;
        platform::ReplaceFile(path, bytes.data(), bytes.size(), flush);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(formats::kPlayerStoreBytes));
}

void WriteMonsterFile() {
    static bool written = false;
    if (written) return;
    static formats::TMonsterTable table;
    SaveMonsterFile(Folder().path + "/mondb.dat", table);
    // The game's table is touched once here, so neither the load nor its
    // floor pays for faulting in 12.7 MB of fresh memory on its first turn.
    std::memset(static_cast<void*>(monsterdb.Data()), 0, formats::TMonsterTable::Bytes());
    // One load untimed: the first one also fills the folder's name index.
    LoadMonsterFile();
    written = true;
}

void BM_LoadMonsterFile(benchmark::State& state) {
    WriteMonsterFile();
    // The game's load returns at once when there is no file: make sure this
    // one is read.
    const std::string path = Folder().path + "/mondb.dat";
    if (!platform::FileExists(path)) state.SkipWithError("no monster database to load");
    for (auto _ : state) {
        LoadMonsterFile();
        benchmark::DoNotOptimize(monsterdb[1000].hp);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(formats::kMonsterFileBytes));
}

// The floor of the load: open, one read of 12,700,000 bytes into the same
// table the game reads into, close. Same file, same destination memory, so
// the two differ only by what the game's load adds.
void BM_LoadMonsterFileFloor(benchmark::State& state) {
    WriteMonsterFile();
    const std::string path = Folder().path + "/mondb.dat";
    char* table = reinterpret_cast<char*>(monsterdb.Data());
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY);
        size_t got = 0;
        while (got < formats::kMonsterFileBytes) {
            ssize_t n = ::read(fd, table + got, formats::kMonsterFileBytes - got);
            if (n <= 0) break;
            got += size_t(n);
        }
        ::close(fd);
        if (got != formats::kMonsterFileBytes)
            state.SkipWithError("the monster database was not read whole");
        benchmark::DoNotOptimize(monsterdb[1000].hp);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(formats::kMonsterFileBytes));
}

}  // namespace

BENCHMARK(BM_SavePlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavePlayerFloor)
    ->Arg(kFlushPlayerStore ? 1 : 0)
    ->ArgName("flush")
    ->Unit(benchmark::kMicrosecond);
// The other flush policy, to show what flushing costs per save.
BENCHMARK(BM_SavePlayerFloor)
    ->Arg(kFlushPlayerStore ? 0 : 1)
    ->ArgName("flush")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadMonsterFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadMonsterFileFloor)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
