#include "quelplay/game/monsters.h"

#include <vector>

#include "platform/core/random.h"
#include "platform/files/files.h"
#include "platform/pictures/picture.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/squares.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"

namespace {

bool KindFits(const formats::TMonster& kind, int32_t level) {
    return !kind.monstername.Empty() && kind.minlevel <= level && level <= kind.maxlevel;
}

bool IsGround(int32_t x, int32_t y) {
    return mapdata.tiles[x][y].tileobject == mapdata.defaulttile;
}

// A ground square of columns 1..19 and rows 1..15, by chance first; when many
// draws find none, one of all such squares chosen evenly; false when the
// screen has none.
bool PickGroundSquare(int32_t& x, int32_t& y) {
    for (int32_t draw = 0; draw < kMonsterSquareDraws; ++draw) {
        RandomSquare(x, y);
        if (IsGround(x, y)) return true;
    }
    std::vector<std::pair<int32_t, int32_t>> ground;
    for (int32_t cx = 1; cx < kGridColumns; ++cx) {
        for (int32_t cy = 1; cy < kGridRows; ++cy) {
            if (IsGround(cx, cy)) ground.push_back({cx, cy});
        }
    }
    if (ground.empty()) return false;
    const auto& pick = ground[static_cast<size_t>(platform::Random(int32_t(ground.size())))];
    x = pick.first;
    y = pick.second;
    return true;
}

// A kind that fits the level, likewise: chance first, then an even choice
// among all fitting kinds; 0 when none fits.
int32_t PickKind(int32_t level) {
    for (int32_t draw = 0; draw < kMonsterKindDraws; ++draw) {
        const int32_t k = platform::Random(formats::kMonsterKinds) + 1;
        if (KindFits(monsterdb[k], level)) return k;
    }
    std::vector<int32_t> fitting;
    for (int32_t k = 1; k <= formats::kMonsterKinds; ++k) {
        if (KindFits(monsterdb[k], level)) fitting.push_back(k);
    }
    if (fitting.empty()) return 0;
    return fitting[static_cast<size_t>(platform::Random(int32_t(fitting.size())))];
}

}  // namespace

void PlaceMonsters(int32_t count) {
    for (int32_t x = 1; x <= kGridColumns; ++x) {
        for (int32_t y = 1; y <= kGridRows; ++y) monstergrid[x][y].monstername.Clear();
    }
    // Once every ground square holds a monster, each further one only draws a
    // new kind for a square that has one already, as likely as the kind it
    // replaces: the screens a player can meet stay the same, so placing stops
    // there however large the count.
    int32_t ground = 0;
    for (int32_t x = 1; x < kGridColumns; ++x) {
        for (int32_t y = 1; y < kGridRows; ++y) ground += IsGround(x, y);
    }
    bool taken[kGridColumns + 1][kGridRows + 1] = {};
    int32_t covered = 0;
    const int32_t level = players[currentplayer].level;
    for (int32_t placed = 0; placed < count && covered < ground; ++placed) {
        int32_t x, y;
        // A screen without ground squares or a level that no kind fits would
        // never be filled: the screen then gets the monsters placed so far.
        if (!PickGroundSquare(x, y)) return;
        const int32_t kind = PickKind(level);
        if (kind == 0) return;
        monstergrid[x][y] = monsterdb[kind];
        if (!taken[x][y]) {
            taken[x][y] = true;
            ++covered;
        }
    }
}

void DrawMonster(int32_t x, int32_t y) {
    if (!InGrid(x, y)) return;
    Tgamefrm* form = GameWindow();
    form->monimage->LoadFromFile(GameFileOrMissing(monstergrid[x][y].tilefile.Get()));
    form->monimage->transparent = true;
    platform::DrawPicture(form->renderimg->Canvas(), (x - 1) * kSquareSize, (y - 1) * kSquareSize,
                          form->monimage->picture(), true);
    form->renderimg->Changed();
}
