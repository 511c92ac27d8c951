// The game window's key handler, the game's main loop: every action on the
// game screen starts from a key press it handles, and the key state it keeps.
#pragma once

// Armed by the key A; cleared by an attack and by every map load.
extern bool attackmode;

// The key handler's re-entry guard: held from the start of a handled key to
// its end, so keys that arrive while an action waits are dropped (all but
// Enter, which ends a wait for it).
extern bool keybusy;

// Handles one key press on the game window. Key is a virtual-key code; Shift,
// Ctrl and Alt make no difference.
void GameKeyDown(int key);
