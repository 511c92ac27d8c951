// The rules of one square of the current screen: may the player stand on it,
// does it lead somewhere, which script line does it carry; plus random free
// squares and scattering an object over the screen.
#pragma once

#include <cstdint>
#include <string>

#include "formats/records.h"

// Columns 1..20, rows 1..16.
constexpr int32_t kGridColumns = formats::kMapColumns;
constexpr int32_t kGridRows = formats::kMapRows;
constexpr int32_t kSquareSize = 30;

bool InGrid(int32_t x, int32_t y);

// The world object with this number; a blank object (every flag false, empty
// texts) for a number outside 1..300, so no caller reads beside the table.
const formats::TWorldObject& ObjectNumbered(int32_t number);
// The object shown on a square inside the grid.
const formats::TWorldObject& ObjectOfSquare(int32_t x, int32_t y);

bool CanEnter(int32_t x, int32_t y);
bool IsLink(int32_t x, int32_t y);
void GetLink(int32_t x, int32_t y, std::string& map, int32_t& linkx, int32_t& linky);
std::string GetTileData(int32_t x, int32_t y);
void RandomFreeTile(int32_t& x, int32_t& y);
void FillObject(int32_t object, int32_t count);

// Random squares lie in columns 1..19 and rows 1..15.
void RandomSquare(int32_t& x, int32_t& y);

// How many draws RandomFreeTile makes before it gives up on chance.
constexpr int32_t kRandomFreeTileDraws = 10000;
