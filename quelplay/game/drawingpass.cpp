/*
 * Looks up and hands out pictures for one pass and paints them as strokes on the play area's
 * image. Outside a large object a stroke is painted at once; inside one it is recorded, and held
 * back as long as it matches the last large object's strokes. A large object runs from BeginLarge
 * through its Draw calls to EndLarge or AbandonLarge. The control is repainted only by the
 * destructor, and only if Drawn was called.
 */
#include "quelplay/game/drawingpass.h"

#include <utility>

#include "platform/core/errors.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/squares.h"
#include "quelplay/game/world.h"
#include "quelplay/picturecache.h"

namespace {

QRect AreaOf(int32_t x, int32_t y, const platform::Picture& picture) {
    return QRect((x - 1) * kSquareSize, (y - 1) * kSquareSize, picture.Width(), picture.Height());
}

void PaintOn(int32_t x, int32_t y, const platform::Picture& picture, bool transparent) {
    platform::DrawPicture(GameWindow()->renderimg->Canvas(), (x - 1) * kSquareSize,
                          (y - 1) * kSquareSize, picture, transparent);
}

}  // namespace

DrawingPass::DrawingPass(std::string folder) : pictures_(std::move(folder)) {}

DrawingPass::~DrawingPass() {
    if (drawn_) GameWindow()->renderimg->Changed();
}

const std::string& DrawingPass::PicturePath(int32_t number) {
    const formats::ObjectPictures::Found& found = Find(number);
    return found.path ? *found.path : nopath_;
}

platform::ImageControl* DrawingPass::TakePicture(const std::string& path) {
    for (const auto& [failedpath, error] : failed_) {
        if (failedpath == path) std::rethrow_exception(error);
    }
    try {
        return GetResolvedPicture(path);
    } catch (const platform::Error&) {
        failed_.emplace_back(path, std::current_exception());
        throw;
    }
}

void DrawingPass::Draw(int32_t x, int32_t y, const platform::ImageControl* image,
                       bool transparent) {
    const platform::Picture& picture = image->picture();
    if (!large_) {
        PaintOn(x, y, picture, transparent);
        // A stroke elsewhere leaves the last block's pixels alone, so only an overlap ends the
        // comparison.
        if (last_valid_ && AreaOf(x, y, picture).intersects(last_area_)) last_valid_ = false;
        return;
    }
    // Recorded even when painted straight away, because EndLarge turns this list into the one the
    // next large object is compared with.
    strokes_.push_back(Stroke{picture, x, y, transparent});
    if (repeating_) {
        const size_t at = strokes_.size() - 1;
        if (at < last_.size() && last_[at] == strokes_[at]) return;  // left out for now
        // A different stroke: the ones left out before it are painted.
        repeating_ = false;
        // If the last object's strokes were A, B, C and this one's are A, B, D, the first two were
        // held back; at D they are painted in order, then D itself.
        for (size_t i = 0; i < at; ++i) Paint(strokes_[i]);
    }
    Paint(strokes_.back());
}

void DrawingPass::BeginLarge() {
    large_ = true;
    strokes_.clear();
    repeating_ = last_valid_;
}

void DrawingPass::EndLarge() {
    if (!large_) return;
    // Fewer strokes than the last time: those left out are painted.
    if (strokes_.size() != last_.size()) PaintLeftOut();
    large_ = false;
    repeating_ = false;
    last_.swap(strokes_);
    // United with the empty rectangle, the areas grow into the bounding box of all strokes.
    last_area_ = QRect();
    for (const Stroke& s : last_) last_area_ |= AreaOf(s.x, s.y, s.picture);
    last_valid_ = true;
}

void DrawingPass::AbandonLarge() {
    if (!large_) return;
    PaintLeftOut();
    large_ = false;
    last_valid_ = false;
}

bool DrawingPass::Stroke::operator==(const Stroke& other) const {
    // The cache key tells whether both share the same image data without comparing pixels. Equal
    // pictures held as separate images count as different, which costs only a repaint.
    return picture.Image().cacheKey() == other.picture.Image().cacheKey() &&
           picture.TransparentColor() == other.picture.TransparentColor() && x == other.x &&
           y == other.y && transparent == other.transparent;
}

void DrawingPass::Paint(const Stroke& stroke) {
    PaintOn(stroke.x, stroke.y, stroke.picture, stroke.transparent);
}

void DrawingPass::PaintLeftOut() {
    if (!repeating_) return;
    repeating_ = false;
    for (const Stroke& stroke : strokes_) Paint(stroke);
}

const formats::ObjectPictures::Found& DrawingPass::Find(int32_t number) {
    const bool numbered = number >= 0 && number < static_cast<int32_t>(bynumber_.size());
    // A number outside the table is still looked up, just not remembered.
    if (numbered && bynumber_[number]) return *bynumber_[number];
    const formats::ObjectPictures::Found& found =
        pictures_.Find(ObjectNumbered(number).picturefile.View());
    if (numbered) bynumber_[number] = &found;
    return found;
}
