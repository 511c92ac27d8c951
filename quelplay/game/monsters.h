// Monsters on the screen: scripts place copies of monster kinds on ground
// squares; a monster is drawn only when the player bumps into it.
#pragma once

#include <cstdint>

void PlaceMonsters(int32_t count);
void DrawMonster(int32_t x, int32_t y);

// Draws PlaceMonsters makes for one monster before it stops trusting chance.
constexpr int32_t kMonsterSquareDraws = 10000;
constexpr int32_t kMonsterKindDraws = 10000;
