// Writes the sample world into a game folder: the world object file
// "Quelplay.wof", every map of Maps() as "<name>.QVX", the monster database
// "mondb.dat", the script files of Scripts() in SCRIPTS, and the folders DATA,
// SCRIPTS and MUSIC. Every file is written anew, so the build points it at the
// sample folder, from which a game folder gets only the files it lacks.
//
// Usage: makeworld <folder>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "formats/datafolder.h"
#include "formats/worldfiles.h"
#include "world/world.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeworld <game-folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path game(argv[1]);
        for (const char* folder : {formats::kDataFolder, "SCRIPTS", "MUSIC"})
            std::filesystem::create_directories(game / folder);

        auto objects = world::BuildObjects();
        SaveWorldObjectFile((game / "Quelplay.wof").string(), *objects);
        for (const auto& spec : world::Maps()) {
            auto map = spec.build();
            SaveMapFile((game / (std::string(spec.file) + ".QVX")).string(), *map);
        }
        for (const auto& script : world::Scripts()) {
            std::ofstream out(game / "SCRIPTS" / script.name, std::ios::binary | std::ios::trunc);
            out << script.text;
            if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + script.name);
        }
        auto monsters = world::BuildMonsters();
        SaveMonsterFile((game / formats::kMonsterDatabaseFile).string(), *monsters);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makeworld: %s\n", e.what());
        return 1;
    }
    return 0;
}
