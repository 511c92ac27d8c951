// The game window's key state shared with the rest of the game.
#pragma once

// Armed by the key A; cleared by an attack and by every map load.
extern bool attackmode;
