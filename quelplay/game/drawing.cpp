/*
 * Paints the map square by square into the game window's play-area image, puts the player on top,
 * and fills the statistics labels. Entering a map loads it, renders every square, draws the player
 * and only then runs the start script. Each square goes through DrawTileFollowing, which takes its
 * pictures from a DrawingPass: RenderScreen shares one pass among all squares, while DrawTile
 * makes one for a single call. Everything works on the global mapdata and the current player's
 * record, and drawing a large object also writes marks into mapdata.
 */
#include "quelplay/game/drawing.h"

#include <QElapsedTimer>
#include <algorithm>

#include "formats/defaults.h"
#include "formats/gamefolder.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/pictures/picture.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/drawingpass.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/mapentry.h"
#include "quelplay/game/squares.h"
#include "quelplay/game/world.h"
#include "quelplay/loading.h"
#include "quelplay/picturecache.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"

int32_t loadcount = 0;
int32_t lastloadtime = 0;
int32_t averageloadtime = 0;
int32_t totalloadtime = 0;

namespace {

void SetCaptionIfChanged(platform::Label* label, const std::string& caption) {
    // An unchanged caption would only size the label again.
    if (label->Caption() != caption) label->SetCaption(caption);
}

// Every picture request goes through the cache; the window keeps the image
// handed out last. The paths come from the pass, resolved inside the game
// folder already.
platform::ImageControl* Take(DrawingPass& pass, const std::string& path) {
    // When this throws, Image1 keeps the image handed out before.
    platform::ImageControl* image = pass.TakePicture(path);
    GameWindow()->Image1 = image;
    return image;
}

// Draws one square, or the anchor it refers to. referrals counts the hops made since the square
// first asked for, so outside callers pass 0.
void DrawTileFollowing(DrawingPass& pass, int32_t x, int32_t y, int32_t referrals) {
    if (!InGrid(x, y)) return;
    formats::TMapTile& tile = mapdata.tiles[x][y];
    const int32_t number = tile.tileobject;
    if (number < 1 || number > formats::kWorldObjects)
        return;  // no such object: the square keeps its pixels
    const formats::TWorldObject& o = worldobjects[number];
    // Both paths stay valid here: nothing below changes the remembered paths.
    const std::string& path = pass.PicturePath(number);
    if (!pass.PictureFileExists(number)) return;

    // Such a square belongs to an object anchored at (tile.x, tile.y), and drawing it draws the
    // anchor again. If (5, 5) holds a large object, (6, 7) carries the marker with x = 5 and y =
    // 5, so drawing (6, 7) redraws the whole block. The Empty test has to come before the first
    // character is read.
    if ((!tile.data.Empty() && tile.data.View()[0] == '!') || tile.data == formats::kLargeMarker) {
        // Two squares that refer to each other would otherwise recurse without end.
        if (referrals >= kMaxReferrals) return;
        DrawTileFollowing(pass, tile.x, tile.y, referrals + 1);
        return;
    }

    const std::string& groundpath = pass.PicturePath(mapdata.defaulttile);
    // A large object's strokes may repeat the last one's; whatever way this
    // square's drawing ends, none is left unpainted.
    struct LargeObject {
        DrawingPass& pass;
        // After EndLarge this does nothing; it matters when a picture fails to load and the error
        // leaves the function halfway.
        ~LargeObject() { pass.AbandonLarge(); }
    } large{pass};
    if (o.largetile) {
        pass.BeginLarge();
        platform::ImageControl* ground = Take(pass, groundpath);
        // The block is clipped to the grid: squares past column 20 or row 16
        // are neither drawn nor marked.
        const int32_t lastcx = std::min(x + 3, kGridColumns);
        const int32_t lastcy = std::min(y + 3, kGridRows);
        // An object at (19, 15) gets lastcx 20 and lastcy 16, so it covers four squares and marks
        // three of them.
        for (int32_t cx = x; cx <= lastcx; ++cx) {
            for (int32_t cy = y; cy <= lastcy; ++cy) {
                // The anchor keeps its own data: marked as well, it would refer to itself and
                // never be drawn.
                if (cx == x && cy == y) continue;
                pass.Draw(cx, cy, ground, ground->transparent);
                formats::TMapTile& covered = mapdata.tiles[cx][cy];
                // The mark replaces whatever data the square held. RenderScreen goes column by
                // column and downwards, so it reaches the covered squares after their anchor and
                // is led back to it instead of drawing their own objects over the block.
                covered.data = formats::kLargeMarker;
                covered.x = x;
                covered.y = y;
            }
        }
        // Noted already here, so the ground reaches the screen even if the object's own picture
        // then fails to load.
        pass.Drawn();
    }

    if (o.transparent) {
        try {
            platform::ImageControl* ground = Take(pass, groundpath);
            // The ground goes down first, because see-through pixels leave what is under them. It
            // is drawn before the next Take, since a cache slot may be given another picture.
            pass.Draw(x, y, ground, ground->transparent);
            platform::ImageControl* picture = Take(pass, path);
            picture->transparent = true;
            pass.Draw(x, y, picture, true);
        } catch (const platform::Error&) {
            // The box lets the screen be painted: nothing is left out of it.
            pass.AbandonLarge();
            platform::ShowMessage(platform::IntToStr(x) + " " + platform::IntToStr(y) + " " +
                                  groundpath);
        }
        // Has no effect after the catch above, where the large object was already abandoned, nor
        // for an object that is not large.
        pass.EndLarge();
        pass.Drawn();
        return;
    }

    // An opaque picture needs no ground under it. A load error here is not caught but passes to
    // the caller.
    platform::ImageControl* picture = Take(pass, path);
    picture->transparent = false;
    pass.Draw(x, y, picture, false);
    pass.EndLarge();
    pass.Drawn();
}

}  // namespace

// 5 / 2 leaves q = 2 and a remainder of exactly half, and 2 is even, so the result is 2; 7 / 2
// leaves q = 3, which is odd, so it becomes 4. The sum is expected not to be negative. A count of
// zero or less gives 0.
int32_t RoundedAverage(int64_t sum, int64_t count) {
    if (count <= 0) return 0;
    int64_t q = sum / count;
    const int64_t r = sum % count;
    if (2 * r > count || (2 * r == count && (q % 2) != 0)) ++q;
    return static_cast<int32_t>(q);
}

std::string LoadingTitle(const std::string& mapname) {
    return mapname == formats::kUntitledMapName ? std::string("Quelmarch") : mapname;
}

// The path is returned as a copy, because the reference from PicturePath ends with the local pass.
std::string ObjectPicturePath(int32_t number) {
    DrawingPass pass(formats::GetProgramFolder());
    return pass.PicturePath(number);
}

void DrawTile(int32_t x, int32_t y) {
    DrawingPass pass(formats::GetProgramFolder());
    DrawTileFollowing(pass, x, y, 0);
}

MapEntry EnterMap() {
    formats::TPlayerRecord& p = players[currentplayer];
    const MapEntry entry = LoadMapNamed(p.currentmap.Get() + ".QVX");
    // Has to be loaded before DrawPlayer, which paints from playerimg.
    GameWindow()->playerimg->LoadFromFile(GameFileOrMissing(p.picture.Get()));
    RenderScreen();
    DrawPlayer();
    // The script comes last so that it meets a finished screen; an empty first line counts as no
    // script.
    if (!mapdata.startscript[1].Empty()) RunStartScriptAfter(entry);
    return entry;
}

void RenderScreen() {
    QElapsedTimer clock;
    clock.start();
    Tloading* window = LoadingWindow();
    SetCaptionIfChanged(window->title, LoadingTitle(mapdata.mapname.Get()));
    window->loadbar->SetPosition(1);
    window->ShowLoading();

    {
        // The inner block ends the pass, and with it repaints the play area, before the loading
        // window is hidden.
        DrawingPass pass(formats::GetProgramFolder());
        int32_t bar = 1;
        for (int32_t x = 1; x <= kGridColumns; ++x) {
            for (int32_t y = 1; y <= kGridRows; ++y) DrawTileFollowing(pass, x, y, 0);
            // The bar counts squares and starts at 1: the first column brings it to 17, the
            // nineteenth to 305, and the twentieth would give 321, so it is held at the maximum.
            bar = std::min(bar + kGridRows, formats::kMapSquares);
            window->AdvanceTo(bar);
        }
    }
    window->hide();

    ++loadcount;
    lastloadtime = static_cast<int32_t>(clock.elapsed());
    // totalloadtime does not yet include this load, so it is added here, in 64 bits. With 300 ms
    // from two earlier loads and 201 ms now, 501 / 3 gives 167.
    averageloadtime = RoundedAverage(int64_t(totalloadtime) + lastloadtime, loadcount);
    totalloadtime += lastloadtime;
    if (!cachefrm) cachefrm = new Tcachefrm;
    SetCaptionIfChanged(cachefrm->LASTLDTIME,
                        "Last Load Time: " + platform::IntToStr(lastloadtime) + " Msec");
    SetCaptionIfChanged(cachefrm->AVGLDTIME,
                        "Average Load Time: " + platform::IntToStr(averageloadtime) + " Msec");
}

// Moves the player's picture from the square it was last drawn on to the current one. Callers
// change posx and posy only; lastx and lasty are kept here.
void DrawPlayer() {
    formats::TPlayerRecord& p = players[currentplayer];
    // A -1 in either coordinate means the player has no place on this map yet.
    if (p.posx == -1 || p.posy == -1) {
        int32_t x, y;
        RandomFreeTile(x, y);
        p.posx = x;
        p.posy = y;
        p.lastx = x;
        p.lasty = y;
    }
    // Redrawing the old square wipes the player off it; a last position outside the grid draws
    // nothing.
    DrawTile(p.lastx, p.lasty);
    const int32_t x = p.posx;
    const int32_t y = p.posy;
    // A position outside the grid (set by a script) is kept but not drawn; the
    // next move brings the player back onto the screen.
    if (InGrid(x, y)) {
        const formats::TMapTile& tile = mapdata.tiles[x][y];
        // The player passes beneath such an object, so the square is drawn without the player.
        if (ObjectOfSquare(x, y).underneath) {
            DrawTile(x, y);
        } else if (tile.data == formats::kLargeMarker &&
                   ObjectOfSquare(tile.x, tile.y).underneath) {
            // hidden under the large object
        } else {
            Tgamefrm* form = GameWindow();
            platform::DrawPicture(form->renderimg->Canvas(), (x - 1) * kSquareSize,
                                  (y - 1) * kSquareSize, form->playerimg->picture(), true);
            // This stroke bypasses DrawingPass, so the control has to be told of the new pixels
            // here.
            form->renderimg->Changed();
        }
    }
    // Recorded even when nothing was drawn, so the next call starts from this position.
    p.lastx = x;
    p.lasty = y;
}

// The labels do not follow the record by themselves: code that changes a figure calls this
// afterwards.
void UpdateStats() {
    const formats::TPlayerRecord& p = players[currentplayer];
    Tgamefrm* form = GameWindow();
    using platform::IntToStr;
    form->s_name->SetCaption(p.name.Get());
    form->s_hitpoints->SetCaption(IntToStr(p.hitpoints));
    form->s_maxhitpoints->SetCaption(IntToStr(p.maxhitpoints));
    form->s_alignment->SetCaption(IntToStr(p.alignment));
    form->s_goldinhand->SetCaption(IntToStr(p.goldinhand));
    form->s_crystals->SetCaption(IntToStr(p.crystals));
    form->s_charm->SetCaption(IntToStr(p.charm));
    // Number 0 names no object: the label then stays empty.
    form->s_weapon->SetCaption(ObjectNumbered(p.weaponnum).objectname.Get());
    form->s_armour->SetCaption(ObjectNumbered(p.armournum).objectname.Get());
    form->s_level->SetCaption(IntToStr(p.level));
    form->s_experience->SetCaption(IntToStr(p.experience));
    form->s_strength->SetCaption(IntToStr(p.strength));
    form->s_defence->SetCaption(IntToStr(p.defence));
}
