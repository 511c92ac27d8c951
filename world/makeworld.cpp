// Writes the sample world into a game folder: the world object file
// "Quelplay.wof", every map of Maps() as "<name>.QVX", the monster database
// "mondb.dat", and the folders DATA, SCRIPTS and MUSIC.
//
// Usage: makeworld <game-folder>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "world/world.h"

namespace {

void WriteWhole(const std::filesystem::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeworld <game-folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path game(argv[1]);
        for (const char* folder : {"DATA", "SCRIPTS", "MUSIC"})
            std::filesystem::create_directories(game / folder);

        auto objects = world::BuildObjects();
        WriteWhole(game / "Quelplay.wof", objects->Data(), world::WorldObjectTable::Bytes());
        for (const auto& spec : world::Maps()) {
            auto map = spec.build();
            WriteWhole(game / (std::string(spec.file) + ".QVX"), map.get(), sizeof(TMapRecord));
        }
        auto monsters = world::BuildMonsters();
        WriteWhole(game / "mondb.dat", monsters->Data(), world::MonsterTable::Bytes());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makeworld: %s\n", e.what());
        return 1;
    }
    return 0;
}
