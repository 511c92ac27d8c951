// Walking: one square up, down, left or right, stepping onto the target square
// before deciding whether the player may stand there.
#pragma once

#include <cstdint>

// Moves the player by (dx, dy), clamped to the screen; the target square is
// stepped onto first (its link followed, its line run), then the move stands
// or is undone. Catches nothing: an error of the square's line ends the move.
void MovePlayer(int32_t dx, int32_t dy);

// Steps onto square (x, y): follows its link, runs its line, shows a monster
// standing on it. A square outside the grid has nothing to step onto.
void StepOn(int32_t x, int32_t y);
