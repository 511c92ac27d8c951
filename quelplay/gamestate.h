// The game's state as the program starts, in one place: the program's entry
// puts it there first, and a process that runs one case after another puts
// it there again before each.
#pragma once

// Deletes every game window (CreateGameWindows makes them anew), empties the
// world, the player store, the picture cache and the statistics, and clears
// the key, mail, news and script state with its command table.
void ResetGameState();
