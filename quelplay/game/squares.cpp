#include "quelplay/game/squares.h"

#include "formats/defaults.h"
#include "platform/core/random.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"

namespace {

const formats::TWorldObject& BlankObject() {
    static const formats::TWorldObject blank{};
    return blank;
}

formats::TPlayerRecord& Player() {
    return players[currentplayer];
}

// Whether one attempt of FillObject on the square would change anything: its
// probe takes the player out of the boat, or the square can be entered and
// does not show the object yet. Asks CanEnter only where that probe leaves the
// boat as it is.
bool FillAttemptChanges(int32_t x, int32_t y, int32_t object) {
    const formats::TMapTile& tile = mapdata.tiles[x][y];
    if (Player().boat && !ObjectNumbered(tile.tileobject).passableonboat) return true;
    return tile.tileobject != object && CanEnter(x, y);
}

bool FillSettled(int32_t object) {
    for (int32_t x = 1; x < kGridColumns; ++x) {
        for (int32_t y = 1; y < kGridRows; ++y) {
            if (FillAttemptChanges(x, y, object)) return false;
        }
    }
    return true;
}

}  // namespace

bool InGrid(int32_t x, int32_t y) {
    return x >= 1 && x <= kGridColumns && y >= 1 && y <= kGridRows;
}

const formats::TWorldObject& ObjectNumbered(int32_t number) {
    if (number < 1 || number > formats::kWorldObjects) return BlankObject();
    return worldobjects[number];
}

const formats::TWorldObject& ObjectOfSquare(int32_t x, int32_t y) {
    if (!InGrid(x, y)) return BlankObject();
    return ObjectNumbered(mapdata.tiles[x][y].tileobject);
}

bool CanEnter(int32_t x, int32_t y) {
    if (!InGrid(x, y)) return false;
    const formats::TMapTile& tile = mapdata.tiles[x][y];
    const formats::TWorldObject& o = ObjectNumbered(tile.tileobject);
    bool answer;
    if (o.passableonboat) {
        answer = Player().boat != 0;
    } else {
        answer = o.passable != 0;
        Player().boat = false;
    }
    if (tile.data == formats::kLargeMarker) {
        // A covered square takes the passability of its anchor's object; an
        // anchor outside the grid has none and bars the way.
        answer = ObjectOfSquare(tile.x, tile.y).passable != 0;
    }
    if (!monstergrid[x][y].monstername.Empty()) answer = false;
    return answer;
}

bool IsLink(int32_t x, int32_t y) {
    if (!InGrid(x, y)) return false;
    const formats::TMapTile& tile = mapdata.tiles[x][y];
    const formats::TWorldObject& o = ObjectNumbered(tile.tileobject);
    if (o.warp) return true;
    const bool border = x == 1 || x == kGridColumns || y == 1 || y == kGridRows;
    if (border) return (o.passable || o.passableonboat) && !tile.map.Empty();
    return !tile.map.Empty();
}

void GetLink(int32_t x, int32_t y, std::string& map, int32_t& linkx, int32_t& linky) {
    if (!InGrid(x, y)) {
        map.clear();
        linkx = 0;
        linky = 0;
        return;
    }
    const formats::TMapTile& tile = mapdata.tiles[x][y];
    map = tile.map.Get();
    linkx = tile.x;
    linky = tile.y;
}

std::string GetTileData(int32_t x, int32_t y) {
    if (!InGrid(x, y)) return std::string();
    const formats::TMapTile& tile = mapdata.tiles[x][y];
    if (!tile.data.Empty() && tile.data != formats::kNoData) return tile.data.Get();
    return ObjectNumbered(tile.tileobject).objectdata.Get();
}

void RandomSquare(int32_t& x, int32_t& y) {
    x = platform::Random(kGridColumns - 1) + 1;
    y = platform::Random(kGridRows - 1) + 1;
}

void RandomFreeTile(int32_t& x, int32_t& y) {
    for (int32_t draw = 0; draw < kRandomFreeTileDraws; ++draw) {
        RandomSquare(x, y);
        if (CanEnter(x, y)) return;
    }
    // Chance has not found a square in many draws, so there may be none: take
    // the first enterable square of the drawable range instead of drawing for
    // ever. A screen with none at all leaves the player at its top-left square.
    for (int32_t cx = 1; cx < kGridColumns; ++cx) {
        for (int32_t cy = 1; cy < kGridRows; ++cy) {
            if (CanEnter(cx, cy)) {
                x = cx;
                y = cy;
                return;
            }
        }
    }
    x = 1;
    y = 1;
}

void FillObject(int32_t object, int32_t count) {
    // Attempts only ever turn squares into the object and take the player out
    // of the boat, so once no square of the range would change, no later
    // attempt changes anything: scattering stops there, however large the
    // count. Until then some square changes at least once in 285 attempts on
    // average, and at most 286 changes can happen.
    if (count <= 0 || FillSettled(object)) return;
    for (int32_t attempt = 0; attempt < count; ++attempt) {
        int32_t x, y;
        RandomSquare(x, y);
        const bool boat = Player().boat != 0;
        const int32_t before = mapdata.tiles[x][y].tileobject;
        if (CanEnter(x, y)) mapdata.tiles[x][y].tileobject = object;
        const bool changed =
            boat != (Player().boat != 0) || before != mapdata.tiles[x][y].tileobject;
        if (changed && FillSettled(object)) return;
    }
}
