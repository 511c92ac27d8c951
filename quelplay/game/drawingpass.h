// One pass of drawing the play area: a whole screen, or one square outside a
// screen.
#pragma once

#include <QRect>
#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "formats/gamefolder.h"
#include "formats/records.h"
#include "platform/pictures/picture.h"

// Each object's picture name is resolved inside the game folder once and each
// picture file looked for on disk once, and the answers serve every square
// showing it, so the pass sees the folder as it stood at one moment.
// The squares are drawn into the play area's own image; the control is
// painted from it once, when the pass ends, rather than once a square.
class DrawingPass {
public:
    explicit DrawingPass(std::string folder);
    ~DrawingPass();
    DrawingPass(const DrawingPass&) = delete;
    DrawingPass& operator=(const DrawingPass&) = delete;

    // The picture path of object number; empty when its name leads outside
    // the game folder (no picture at all).
    const std::string& PicturePath(int32_t number);

    // Whether the picture file of object number is there.
    bool PictureFileExists(int32_t number) { return Find(number).file; }

    void Drawn() { drawn_ = true; }

    // The picture at path, from the picture cache. A picture that failed to
    // load in this pass fails again at once with the same error instead of
    // being decoded again: one that takes seconds to fail would take them
    // again on every square showing it. What the cache holds is the same
    // either way, since a failed load changes no slot.
    platform::ImageControl* TakePicture(const std::string& path);

    // Draws image's picture, as it is now, on square (x, y) of the play area.
    void Draw(int32_t x, int32_t y, const platform::ImageControl* image, bool transparent);

    // A large object is drawn again for each square of its block, as each is
    // drawn. With nothing drawn over its block since, drawing it again with
    // the same strokes gives the pixels it left: a stroke only puts its own
    // pixels (or, see-through, leaves the ones under it), so the last stroke
    // to reach a pixel decides it either way. Between BeginLarge and EndLarge
    // the strokes are compared with the last large object's and painted only
    // once they differ; the pictures are still taken from the cache at each.
    // A square's drawing ends its large object, by one end or the other,
    // before the next square begins another.
    void BeginLarge();
    void EndLarge();
    // Ends a large object that was not drawn whole: what was left out of it
    // is painted, and it is not compared with.
    void AbandonLarge();

private:
    // A picture drawn on a square. It keeps the picture as drawn: a cache slot
    // may take another picture before a stroke left out is painted after all.
    struct Stroke {
        platform::Picture picture;
        int32_t x;
        int32_t y;
        bool transparent;
        // The same pixels, see-through colour and place.
        bool operator==(const Stroke& other) const;
    };

    static void Paint(const Stroke& stroke);
    // While repeating, every stroke so far was left out: painted after all.
    void PaintLeftOut();

    // Every square asks for its object's picture and most for the ground's
    // too: the answer is kept by number, so no name is looked up twice.
    const formats::ObjectPictures::Found& Find(int32_t number);

    formats::ObjectPictures pictures_;
    // Into pictures_, whose answers stay where they are while it lives.
    std::array<const formats::ObjectPictures::Found*, formats::kWorldObjects + 1> bynumber_{};
    const std::string nopath_;
    // The pictures that failed to load in this pass, and how.
    std::vector<std::pair<std::string, std::exception_ptr>> failed_;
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
