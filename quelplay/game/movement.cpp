#include "quelplay/game/movement.h"

#include <algorithm>
#include <string>

#include "formats/defaults.h"
#include "platform/core/text.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/monsters.h"
#include "quelplay/game/squares.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"

namespace {

bool IsCorner(int32_t x, int32_t y) {
    return (x == 1 || x == kGridColumns) && (y == 1 || y == kGridRows);
}

bool IsBorder(int32_t x, int32_t y) {
    return x == 1 || x == kGridColumns || y == 1 || y == kGridRows;
}

// Squares covered by a large object, and squares that refer to another one,
// act through their anchor.
bool ActsThroughAnchor(const formats::TMapTile& tile) {
    return tile.data == formats::kLargeMarker || tile.data == formats::kReferToMarker;
}

void FollowLink(int32_t x, int32_t y) {
    formats::TPlayerRecord& p = players[currentplayer];
    std::string linkmap;
    int32_t linkx, linky;
    GetLink(x, y, linkmap, linkx, linky);
    if (platform::UpperCase(linkmap) == platform::UpperCase(p.currentmap.View())) {
        p.posx = linkx;
        p.posy = linky;
        return;
    }
    if (p.posx == p.lastx && p.posy == p.lasty) {
        // Pushed against the edge of the screen.
        p.currentmap = linkmap.substr(0, 8);
        EnterMap();
        if (!IsCorner(p.posx, p.posy)) {
            p.posx = linkx;
            p.posy = linky;
        }
        return;
    }
    // A link on a border square leads away only when pushed from.
    if (IsBorder(p.posx, p.posy)) return;
    p.currentmap = linkmap.substr(0, 8);
    EnterMap();
    p.posx = linkx;
    p.posy = linky;
}

}  // namespace

void StepOn(int32_t x, int32_t y) {
    // Only a covered square whose anchor lies off the screen (a hand-edited
    // map) names such a square: there is nothing there to step onto.
    if (!InGrid(x, y)) return;
    if (IsLink(x, y)) FollowLink(x, y);
    // The line as the map now stands: after a change of map, the new map's
    // square with the same coordinates.
    RunScriptLine(GetTileData(x, y));
    if (!monstergrid[x][y].monstername.Empty()) DrawMonster(x, y);
}

void MovePlayer(int32_t dx, int32_t dy) {
    formats::TPlayerRecord& p = players[currentplayer];
    p.posx = int32_t(std::clamp<int64_t>(int64_t(p.posx) + dx, 1, kGridColumns));
    p.posy = int32_t(std::clamp<int64_t>(int64_t(p.posy) + dy, 1, kGridRows));

    int32_t testx, testy;
    if (ActsThroughAnchor(mapdata.tiles[p.posx][p.posy])) {
        const formats::TMapTile& covered = mapdata.tiles[p.posx][p.posy];
        StepOn(covered.x, covered.y);
        // Read again as position and map now stand. A script may have put the
        // player off the screen, where there is no square and so no anchor.
        if (InGrid(p.posx, p.posy)) {
            const formats::TMapTile& now = mapdata.tiles[p.posx][p.posy];
            testx = now.x;
            testy = now.y;
        } else {
            testx = p.posx;
            testy = p.posy;
        }
    } else {
        StepOn(p.posx, p.posy);
        testx = p.posx;
        testy = p.posy;
    }

    // Whatever drew the player during the step has set lastx, lasty to where
    // he stands on the screen; an undo returns there. CanEnter refuses any
    // square off the screen.
    if (CanEnter(testx, testy)) {
        DrawPlayer();
    } else {
        p.posx = p.lastx;
        p.posy = p.lasty;
    }
    p.lastx = p.posx;
    p.lasty = p.posy;
}
