// The whole-file tables, numbered as the programs count them.
#pragma once

#include "formats/rangearray.h"
#include "formats/records.h"

namespace formats {

using TPlayerTable = RangeArray<TPlayerRecord, 1, kPlayerSlots>;
using TWorldObjectTable = RangeArray<TWorldObject, 1, kWorldObjects>;
using TMonsterTable = RangeArray<TMonster, 1, kMonsterKinds>;
// [column 1..20][row 1..16]
using TMonsterGrid = RangeArray<RangeArray<TMonster, 1, kMapRows>, 1, kMapColumns>;

// Whole tables move as one block, so padding or a changed slot count would misplace or cut
// records.
static_assert(sizeof(TPlayerTable) == kPlayerStoreBytes);
static_assert(sizeof(TWorldObjectTable) == kWorldObjectFileBytes);
static_assert(sizeof(TMonsterTable) == kMonsterFileBytes);
// No file size is matched here: 20 x 16 monsters of 12,700 bytes give 4,064,000, so nesting adds
// no padding.
static_assert(sizeof(TMonsterGrid) == sizeof(TMonster) * kMapColumns * kMapRows);

}  // namespace formats
