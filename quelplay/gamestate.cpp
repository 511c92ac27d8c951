/*
 * Puts the program's shared state back to its starting values, so it can run repeatedly in one
 * process. Windows go first, so none is left showing tables that are then zeroed; counters, input
 * flags and script state follow.
 */
#include "quelplay/gamestate.h"

#include <cstring>

#include "quelplay/choicelist.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/keyboard.h"
#include "quelplay/game/world.h"
#include "quelplay/inn.h"
#include "quelplay/loading.h"
#include "quelplay/mailreader.h"
#include "quelplay/mailwriter.h"
#include "quelplay/newplayer.h"
#include "quelplay/news.h"
#include "quelplay/picturecache.h"
#include "quelplay/playerlist.h"
#include "quelplay/playerstore.h"
#include "quelplay/rankings.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/script/variables.h"
#include "quelplay/signin.h"
#include "quelplay/title.h"

namespace {

template <typename Window>
void DeleteWindow(Window*& window) {
    // Deleting null does nothing, so this also works before any window exists. The parameter is a
    // reference so that the global itself becomes null, which LoadingWindow tests before making a
    // new window.
    delete window;
    window = nullptr;
}

// The tables are packed records with no constructors: zero bytes, as a
// program's globals start.
template <typename Table>
void ZeroTable(Table& table) {
    // Taken by reference, so sizeof covers the whole table and not a pointer.
    std::memset(static_cast<void*>(&table), 0, sizeof table);
}

}  // namespace

void ResetGameState() {
    // In the reverse order of CreateGameWindows.
    DeleteWindow(loading);
    DeleteWindow(cachefrm);
    DeleteWindow(PlayerRankings);
    DeleteWindow(readmailfrm);
    DeleteWindow(playersfrm);
    DeleteWindow(postmsgfrm);
    DeleteWindow(choicefrm);
    DeleteWindow(newsfrm);
    DeleteWindow(innfrm);
    // Goes after loading and innfrm, whose handlers call into it.
    DeleteWindow(gamefrm);
    DeleteWindow(newplayer);
    DeleteWindow(signin);
    DeleteWindow(Form1);

    ZeroTable(worldobjects);
    ZeroTable(mapdata);
    ZeroTable(monsterdb);
    ZeroTable(monstergrid);
    ZeroTable(players);
    currentplayer = 0;
    playerstoreage = {};
    ZeroTable(savebuffer);
    cacheslots = {};
    loadcount = lastloadtime = averageloadtime = totalloadtime = 0;

    attackmode = false;
    keybusy = false;
    newsmoreclicked = false;
    mailclosed = false;
    inmessage = false;
    numberedvars = {};
    ResetScriptState();
}
