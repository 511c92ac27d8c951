#include "quelplay/game/drawing.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "formats/gamefolder.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/text.h"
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

// One pass of drawing (a whole screen, or one square outside a screen): each
// object's picture name is resolved inside the game folder once and each
// picture file looked for on disk once, and the answers serve every square
// showing it, so the pass sees the folder as it stood at one moment.
// The squares are drawn into the play area's own image; the control is
// painted from it once, when the pass ends, rather than once a square.
class DrawingPass {
public:
    explicit DrawingPass(std::string folder) : pictures_(std::move(folder)) {}
    ~DrawingPass() {
        if (drawn_) GameWindow()->renderimg->Changed();
    }
    DrawingPass(const DrawingPass&) = delete;
    DrawingPass& operator=(const DrawingPass&) = delete;

    // The picture path of object number; empty when its name leads outside
    // the game folder (no picture at all).
    const std::string& PicturePath(int32_t number) {
        const formats::ObjectPictures::Found& found = Find(number);
        return found.path ? *found.path : nopath_;
    }

    // Whether the picture file of object number is there.
    bool PictureFileExists(int32_t number) { return Find(number).file; }

    void Drawn() { drawn_ = true; }

private:
    // Every square asks for its object's picture and most for the ground's
    // too: the answer is kept by number, so no name is looked up twice.
    const formats::ObjectPictures::Found& Find(int32_t number) {
        const bool numbered = number >= 0 && number < static_cast<int32_t>(bynumber_.size());
        if (numbered && bynumber_[number]) return *bynumber_[number];
        const formats::ObjectPictures::Found& found =
            pictures_.Find(ObjectNumbered(number).picturefile.View());
        if (numbered) bynumber_[number] = &found;
        return found;
    }

    formats::ObjectPictures pictures_;
    // Into pictures_, whose answers stay where they are while it lives.
    std::array<const formats::ObjectPictures::Found*, formats::kWorldObjects + 1> bynumber_{};
    const std::string nopath_;
    bool drawn_ = false;
};

void SetCaptionIfChanged(platform::Label* label, const std::string& caption) {
    // An unchanged caption would only size the label again.
    if (label->Caption() != caption) label->SetCaption(caption);
}

void DrawOnSquare(int32_t x, int32_t y, const platform::ImageControl* image, bool transparent) {
    platform::DrawPicture(GameWindow()->renderimg->Canvas(), (x - 1) * kSquareSize,
                          (y - 1) * kSquareSize, image->picture(), transparent);
}

// Every picture request goes through the cache; the window keeps the image
// handed out last. The paths come from the pass, resolved inside the game
// folder already.
platform::ImageControl* Take(const std::string& path) {
    platform::ImageControl* image = GetResolvedPicture(path);
    GameWindow()->Image1 = image;
    return image;
}

void DrawTileFollowing(DrawingPass& pass, int32_t x, int32_t y, int32_t referrals) {
    if (!InGrid(x, y)) return;
    formats::TMapTile& tile = mapdata.tiles[x][y];
    const int32_t number = tile.tileobject;
    if (number < 1 || number > 300) return;  // no such object: the square keeps its pixels
    const formats::TWorldObject& o = worldobjects[number];
    // Both paths stay valid here: nothing below changes the remembered paths.
    const std::string& path = pass.PicturePath(number);
    if (!pass.PictureFileExists(number)) return;

    if ((!tile.data.Empty() && tile.data.View()[0] == '!') || tile.data == "LARGE") {
        if (referrals >= kMaxReferrals) return;
        DrawTileFollowing(pass, tile.x, tile.y, referrals + 1);
        return;
    }

    const std::string& groundpath = pass.PicturePath(mapdata.defaulttile);
    if (o.largetile) {
        platform::ImageControl* ground = Take(groundpath);
        // The block is clipped to the grid: squares past column 20 or row 16
        // are neither drawn nor marked.
        const int32_t lastcx = std::min(x + 3, kGridColumns);
        const int32_t lastcy = std::min(y + 3, kGridRows);
        for (int32_t cx = x; cx <= lastcx; ++cx) {
            for (int32_t cy = y; cy <= lastcy; ++cy) {
                if (cx == x && cy == y) continue;
                DrawOnSquare(cx, cy, ground, ground->transparent);
                formats::TMapTile& covered = mapdata.tiles[cx][cy];
                covered.data = "LARGE";
                covered.x = x;
                covered.y = y;
            }
        }
        pass.Drawn();
    }

    if (o.transparent) {
        try {
            platform::ImageControl* ground = Take(groundpath);
            DrawOnSquare(x, y, ground, ground->transparent);
            platform::ImageControl* picture = Take(path);
            picture->transparent = true;
            DrawOnSquare(x, y, picture, true);
        } catch (const platform::Error&) {
            platform::ShowMessage(platform::IntToStr(x) + " " + platform::IntToStr(y) + " " +
                                  groundpath);
        }
        pass.Drawn();
        return;
    }

    platform::ImageControl* picture = Take(path);
    picture->transparent = false;
    DrawOnSquare(x, y, picture, false);
    pass.Drawn();
}

}  // namespace

int32_t RoundedAverage(int64_t sum, int64_t count) {
    if (count <= 0) return 0;
    int64_t q = sum / count;
    const int64_t r = sum % count;
    if (2 * r > count || (2 * r == count && (q % 2) != 0)) ++q;
    return static_cast<int32_t>(q);
}

std::string LoadingTitle(const std::string& mapname) {
    return mapname == "Untitled" ? std::string("Quelmarch") : mapname;
}

std::string ObjectPicturePath(int32_t number) {
    DrawingPass pass(formats::GetProgramFolder());
    return pass.PicturePath(number);
}

void DrawTile(int32_t x, int32_t y) {
    DrawingPass pass(formats::GetProgramFolder());
    DrawTileFollowing(pass, x, y, 0);
}

void EnterMap() {
    formats::TPlayerRecord& p = players[currentplayer];
    LoadMapNamed(p.currentmap.Get() + ".QVX");
    GameWindow()->playerimg->LoadFromFile(GameFileOrMissing(p.picture.Get()));
    RenderScreen();
    DrawPlayer();
    if (!mapdata.startscript[1].Empty()) RunStartScript();
}

void RenderScreen() {
    QElapsedTimer clock;
    clock.start();
    Tloading* window = LoadingWindow();
    SetCaptionIfChanged(window->title, LoadingTitle(mapdata.mapname.Get()));
    window->loadbar->SetPosition(1);
    window->ShowLoading();

    {
        DrawingPass pass(formats::GetProgramFolder());
        int32_t bar = 1;
        for (int32_t x = 1; x <= kGridColumns; ++x) {
            for (int32_t y = 1; y <= kGridRows; ++y) DrawTileFollowing(pass, x, y, 0);
            bar = std::min(bar + kGridRows, 320);
            window->AdvanceTo(bar);
        }
    }
    window->hide();

    ++loadcount;
    lastloadtime = static_cast<int32_t>(clock.elapsed());
    averageloadtime = RoundedAverage(int64_t(totalloadtime) + lastloadtime, loadcount);
    totalloadtime += lastloadtime;
    if (!cachefrm) cachefrm = new Tcachefrm;
    SetCaptionIfChanged(cachefrm->LASTLDTIME,
                        "Last Load Time: " + platform::IntToStr(lastloadtime) + " Msec");
    SetCaptionIfChanged(cachefrm->AVGLDTIME,
                        "Average Load Time: " + platform::IntToStr(averageloadtime) + " Msec");
}

void DrawPlayer() {
    formats::TPlayerRecord& p = players[currentplayer];
    if (p.posx == -1 || p.posy == -1) {
        int32_t x, y;
        RandomFreeTile(x, y);
        p.posx = x;
        p.posy = y;
        p.lastx = x;
        p.lasty = y;
    }
    DrawTile(p.lastx, p.lasty);
    const int32_t x = p.posx;
    const int32_t y = p.posy;
    // A position outside the grid (set by a script) is kept but not drawn; the
    // next move brings the player back onto the screen.
    if (InGrid(x, y)) {
        const formats::TMapTile& tile = mapdata.tiles[x][y];
        if (ObjectOfSquare(x, y).underneath) {
            DrawTile(x, y);
        } else if (tile.data == "LARGE" && ObjectOfSquare(tile.x, tile.y).underneath) {
            // hidden under the large object
        } else {
            Tgamefrm* form = GameWindow();
            platform::DrawPicture(form->renderimg->Canvas(), (x - 1) * kSquareSize,
                                  (y - 1) * kSquareSize, form->playerimg->picture(), true);
            form->renderimg->Changed();
        }
    }
    p.lastx = x;
    p.lasty = y;
}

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
