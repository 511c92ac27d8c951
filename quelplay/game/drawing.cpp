#include "quelplay/game/drawing.h"

#include <QElapsedTimer>
#include <QRect>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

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

    // Draws image's picture, as it is now, on square (x, y) of the play area.
    void Draw(int32_t x, int32_t y, const platform::ImageControl* image, bool transparent) {
        const platform::Picture& picture = image->picture();
        if (!large_) {
            PaintOn(x, y, picture, transparent);
            if (last_valid_ && AreaOf(x, y, picture).intersects(last_area_)) last_valid_ = false;
            return;
        }
        strokes_.push_back(Stroke{picture, x, y, transparent});
        if (repeating_) {
            const size_t at = strokes_.size() - 1;
            if (at < last_.size() && last_[at] == strokes_[at]) return;  // left out for now
            // A different stroke: the ones left out before it are painted.
            repeating_ = false;
            for (size_t i = 0; i < at; ++i) Paint(strokes_[i]);
        }
        Paint(strokes_.back());
    }

    // A large object is drawn again for each square of its block, as each is
    // drawn. With nothing drawn over its block since, drawing it again with
    // the same strokes gives the pixels it left: a stroke only puts its own
    // pixels (or, see-through, leaves the ones under it), so the last stroke
    // to reach a pixel decides it either way. Between BeginLarge and EndLarge
    // the strokes are compared with the last large object's and painted only
    // once they differ; the pictures are still taken from the cache at each.
    void BeginLarge() {
        EndLarge();
        large_ = true;
        strokes_.clear();
        repeating_ = last_valid_;
    }
    void EndLarge() {
        if (!large_) return;
        // Fewer strokes than the last time: those left out are painted.
        if (strokes_.size() != last_.size()) PaintLeftOut();
        large_ = false;
        repeating_ = false;
        last_.swap(strokes_);
        last_area_ = QRect();
        for (const Stroke& s : last_) last_area_ |= AreaOf(s.x, s.y, s.picture);
        last_valid_ = true;
    }
    // Ends a large object that was not drawn whole: what was left out of it
    // is painted, and it is not compared with.
    void AbandonLarge() {
        if (!large_) return;
        PaintLeftOut();
        large_ = false;
        last_valid_ = false;
    }

private:
    // A picture drawn on a square. It keeps the picture as drawn: a cache slot
    // may take another picture before a stroke left out is painted after all.
    struct Stroke {
        platform::Picture picture;
        int32_t x;
        int32_t y;
        bool transparent;
        // The same pixels, see-through colour and place.
        bool operator==(const Stroke& other) const {
            return picture.Image().cacheKey() == other.picture.Image().cacheKey() &&
                   picture.TransparentColor() == other.picture.TransparentColor() && x == other.x &&
                   y == other.y && transparent == other.transparent;
        }
    };

    static QRect AreaOf(int32_t x, int32_t y, const platform::Picture& picture) {
        return QRect((x - 1) * kSquareSize, (y - 1) * kSquareSize, picture.Width(),
                     picture.Height());
    }

    static void PaintOn(int32_t x, int32_t y, const platform::Picture& picture, bool transparent) {
        platform::DrawPicture(GameWindow()->renderimg->Canvas(), (x - 1) * kSquareSize,
                              (y - 1) * kSquareSize, picture, transparent);
    }
    static void Paint(const Stroke& stroke) {
        PaintOn(stroke.x, stroke.y, stroke.picture, stroke.transparent);
    }

    // While repeating, every stroke so far was left out: painted after all.
    void PaintLeftOut() {
        if (!repeating_) return;
        repeating_ = false;
        for (const Stroke& stroke : strokes_) Paint(stroke);
    }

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
    // The large object being drawn, and the strokes of the last one drawn
    // whole; last_valid_ while nothing was drawn over last_area_ since.
    bool large_ = false;
    bool repeating_ = false;
    std::vector<Stroke> strokes_;
    std::vector<Stroke> last_;
    QRect last_area_;
    bool last_valid_ = false;
};

void SetCaptionIfChanged(platform::Label* label, const std::string& caption) {
    // An unchanged caption would only size the label again.
    if (label->Caption() != caption) label->SetCaption(caption);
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
    // A large object's strokes may repeat the last one's; whatever way this
    // square's drawing ends, none is left unpainted.
    struct LargeObject {
        DrawingPass& pass;
        ~LargeObject() { pass.AbandonLarge(); }
    } large{pass};
    if (o.largetile) {
        pass.BeginLarge();
        platform::ImageControl* ground = Take(groundpath);
        // The block is clipped to the grid: squares past column 20 or row 16
        // are neither drawn nor marked.
        const int32_t lastcx = std::min(x + 3, kGridColumns);
        const int32_t lastcy = std::min(y + 3, kGridRows);
        for (int32_t cx = x; cx <= lastcx; ++cx) {
            for (int32_t cy = y; cy <= lastcy; ++cy) {
                if (cx == x && cy == y) continue;
                pass.Draw(cx, cy, ground, ground->transparent);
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
            pass.Draw(x, y, ground, ground->transparent);
            platform::ImageControl* picture = Take(path);
            picture->transparent = true;
            pass.Draw(x, y, picture, true);
        } catch (const platform::Error&) {
            // The box lets the screen be painted: nothing is left out of it.
            pass.AbandonLarge();
            platform::ShowMessage(platform::IntToStr(x) + " " + platform::IntToStr(y) + " " +
                                  groundpath);
        }
        pass.EndLarge();
        pass.Drawn();
        return;
    }

    platform::ImageControl* picture = Take(path);
    picture->transparent = false;
    pass.Draw(x, y, picture, false);
    pass.EndLarge();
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
