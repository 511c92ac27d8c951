// What the files hold where nothing was written yet: the markers the programs
// recognise ("NO DATA", "Untitled World Object"), and the cleared object,
// monster and map that the editors start from. The four programs spell these
// only here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/records.h"

namespace formats {

// A square or object that carries no line.
inline constexpr std::string_view kNoData = "NO DATA";
// The name of an object slot nobody has filled; the map editor's object list
// ends at the first of these.
inline constexpr std::string_view kUntitledObjectName = "Untitled World Object";
// The name of a free slot of the player store, so it can be nobody's name.
inline constexpr std::string_view kFreeSlotName = "[NONE]";
// The screen a player owns when he owns none.
inline constexpr std::string_view kNoScreenOwned = "[NONE]";
// The picture of a new object or monster.
inline constexpr std::string_view kDefaultPicture = "default.bmp";
// A new map: no world object file yet, and its name.
inline constexpr std::string_view kNoObjectFile = "NONE";
inline constexpr std::string_view kUntitledMapName = "Untitled";
// A square covered by a large object, marked in memory when its anchor is
// drawn (never in a file); its x and y name the anchor.
inline constexpr std::string_view kLargeMarker = "LARGE";
// A square that movement treats like a covered one: x and y name the anchor.
inline constexpr std::string_view kReferToMarker = "REFERTO";
// The map editor's mark on the squares a large object anchored at (x, y)
// covers: "! REFER TO X=" x " Y=" y. The game reads only its first character.
std::string LargeBlockMarker(int32_t x, int32_t y);

// A new player's world, the picture of one who chose none, and the world
// objects he starts wearing and wielding, found by name in that world.
inline constexpr std::string_view kNewPlayerWorld = "Quelplay";
inline constexpr std::string_view kNewPlayerPicture = "male1.bmp";
inline constexpr std::string_view kNewPlayerArmour = "CLOTH";
inline constexpr std::string_view kNewPlayerWeapon = "STICK";

// Every flag off, amount 0, the markers above for data, name and picture. The
// fillers keep their bytes.
void ClearWorldObject(TWorldObject& object);
// A new monster: no name, the default picture, strength, defence and level
// range 1/1/1..20, no special attack (1 point), 5 hit points, steals nothing,
// no death script.
void ResetMonster(TMonster& monster);
// A square of a new map: object 1, no data, no link.
void ClearMapTile(TMapTile& tile);
// A new map: every square cleared, no object file, "Untitled", ground object
// 1 and no arrival square (-1, -1). The start-up script keeps its lines.
void ClearMap(TMapRecord& map);
// A new player: name, password, gender and picture as given (cut to their
// fields; kNewPlayerPicture when no picture was chosen), the world
// kNewPlayerWorld, 20 of 20 hit points, 5 gold in hand, strength and defence
// 5, level 1, alive on a new day on the map "main" (returning there too) with
// no square yet (-1), owning no screen ("[NONE]"), every other count, flag
// and day variable 0 or empty. armournum and weaponnum wait for the world's
// objects; what a creation does not write (the return square, the second
// reserved block, the fillers) keeps what the slot held.
void NewPlayerRecord(TPlayerRecord& p, std::string_view name, std::string_view password,
                     std::string_view gender, std::string_view picture);

}  // namespace formats
