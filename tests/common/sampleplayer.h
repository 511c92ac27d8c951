// The player the game's fixtures, the script fuzzer and the benchmarks start
// from, so each of them sets only what its own case is about.
#pragma once

#include <string_view>

#include "formats/records.h"

namespace quel::test {

// A living first-level player of 20 hit points out of 20, named name. The
// record's other fields keep what they held.
inline void MakeSamplePlayer(formats::TPlayerRecord& p, std::string_view name) {
    p.name = name;
    p.alive = 1;
    p.hitpoints = 20;
    p.maxhitpoints = 20;
    p.level = 1;
}

}  // namespace quel::test
