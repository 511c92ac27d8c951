// Script lines per second: a script file of 100,000 lines mixing SET, INC, IF,
// ENDIF and CASE run through RunScriptFile, beside reading the same file's
// lines alone (the floor: what the interpreter adds is the difference).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/records.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/script/variables.h"

namespace {

constexpr int kLines = 100000;

class World {
public:
    World() {
        char folder[] = "/tmp/quelbenchXXXXXX";
        if (mkdtemp(folder) == nullptr) std::abort();
        root_ = folder;
        std::filesystem::create_directories(root_ + "/SCRIPTS");
        platform::SetProgramFile(root_ + "/quelplay");
        // Ten lines repeated: one IF holds and one fails, so both paths run.
        const char* block[] = {
            "SET 1 %GOLDINHAND%",
            "INC GOLDINHAND 1",
            "IF %GOLDINHAND% > %1%",
            "SET \"2\" \"%NAME% was here\"",
            "ENDIF",
            "IF %LEVEL% = 2",
            "INC HITPOINTS -1",
            "ENDIF",
            "CASE %GENDER% M \"INC CHARM 1\"",
            "CASE %GENDER% F \"SET 3 never\"",
        };
        std::ofstream out(path(), std::ios::binary);
        for (int i = 0; i < kLines; ++i) out << block[i % 10] << "\r\n";
        currentplayer = 1;
        players[1].name = "Bench Tester";
        players[1].gender = "M";
        players[1].hitpoints = 20;
        players[1].goldinhand = 5;
        players[1].level = 1;
        // The game's own command routines, SET and INC among them.
        InstallCommandRoutines();
    }
    ~World() { std::filesystem::remove_all(root_); }
    std::string path() const { return root_ + "/SCRIPTS/bench.txt"; }

private:
    std::string root_;
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_RunScriptFile(benchmark::State& state) {
    TheWorld();
    for (auto _ : state) {
        players[1].goldinhand = 5;
        players[1].hitpoints = 20;
        RunScriptFile("bench.txt");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_RunScriptFile)->Unit(benchmark::kMillisecond);

void BM_ReadScriptLines(benchmark::State& state) {
    const std::string path = TheWorld().path();
    for (auto _ : state) {
        platform::TextReader reader;
        reader.Open(path);
        std::string line;
        size_t bytes = 0;
        while (reader.ReadLine(line)) bytes += line.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadScriptLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
