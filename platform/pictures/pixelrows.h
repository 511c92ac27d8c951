// Copying a block of 32-bit pixels from one picture onto another, row by row:
// whole, or leaving out the pixels of one colour (a see-through picture). A
// screen draws hundreds of small squares, so the rows are copied at the
// widest vectors the processor has, chosen once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The colour bits of a pixel; the high 8 bits are left out when a pixel is
// compared with a see-through picture's key colour.
constexpr uint32_t kRgbMask = 0x00FFFFFF;

// A block of rows × count pixels; a row's first pixel lies stride bytes after
// the row above's.
struct PixelRows {
    const uint32_t* from;
    ptrdiff_t fromstride;
    uint32_t* to;
    ptrdiff_t tostride;
    int rows;
    int count;
};

// Every pixel of the block.
void CopyPixelRows(const PixelRows& block);

// The pixels whose colour (the low 24 bits) is not key's; the target keeps
// its own pixel under the others. key has its high 8 bits clear.
void CopyPixelRowsKeyed(const PixelRows& block, uint32_t key);

// The ways this processor can copy, widest first; the copies above use the
// first. Tests check each against the last, the plain one.
struct PixelRowWay {
    const char* name;
    void (*copy)(const PixelRows& block);
    void (*keyed)(const PixelRows& block, uint32_t key);
};
std::vector<PixelRowWay> PixelRowWays();

}  // namespace platform
