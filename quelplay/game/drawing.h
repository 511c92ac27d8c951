// Drawing the screen: entering a map, the 320 squares with large, transparent
// and referring objects, the player over them, and the statistics panel.
#pragma once

#include <cstdint>
#include <string>

#include "formats/records.h"
#include "quelplay/game/mapentry.h"

// Load-time statistics of the run, in milliseconds.
extern int32_t loadcount;
extern int32_t lastloadtime;
extern int32_t averageloadtime;
extern int32_t totalloadtime;

// Enters the current player's map, draws it and runs its start-up script.
MapEntry EnterMap();
void RenderScreen();
void DrawTile(int32_t x, int32_t y);
void DrawPlayer();
void UpdateStats();

// sum / count rounded to the nearest whole number, halves to the even one.
int32_t RoundedAverage(int64_t sum, int64_t count);
// The title the loading window shows for a map name.
std::string LoadingTitle(const std::string& mapname);
// Full path of a world object's picture.
std::string ObjectPicturePath(int32_t number);

// A referring square leads to its anchor; a chain longer than the grid has
// squares must loop, so drawing stops following it there.
constexpr int32_t kMaxReferrals = formats::kMapSquares;
