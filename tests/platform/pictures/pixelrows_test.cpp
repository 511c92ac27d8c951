#include "platform/pictures/pixelrows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::PixelRows;
using platform::PixelRowWay;

constexpr uint32_t kKey = 0x00FF00FF;
constexpr uint32_t kGround = 0xFF102030;
constexpr uint32_t kOutside = 0xDEADBEEF;

// A source pixel of the mix a see-through square has: the key colour in runs
// and alone, the key with another high byte (still the key), colours one bit
// off the key, and plain colours.
uint32_t SourcePixel(int x, int y) {
    switch ((x * 7 + y * 3 + x / 5) % 6) {
        case 0:
        case 1: return kKey;
        case 2: return 0xAB000000 | kKey;
        case 3: return kKey ^ (1u << ((x + y) % 24));
        default: return 0xFF000000u | static_cast<uint32_t>(x * 977 + y * 131);
    }
}

struct Block {
    // Source rows end exactly at the end of their memory: a way that reads
    // past a row's last pixel reads past the allocation on the last row.
    std::vector<uint32_t> source;
    // The target has a column of kOutside either side and a row above and
    // below, which no copy may touch.
    std::vector<uint32_t> target;
    int rows, count, width;

    Block(int r, int n) : source(static_cast<size_t>(r) * n), rows(r), count(n), width(n + 2) {
        for (int y = 0; y < r; ++y) {
            for (int x = 0; x < n; ++x) source[static_cast<size_t>(y) * n + x] = SourcePixel(x, y);
        }
        target.assign(static_cast<size_t>(r + 2) * width, kOutside);
        for (int y = 1; y <= r; ++y) {
            for (int x = 1; x <= n; ++x) target[static_cast<size_t>(y) * width + x] = kGround;
        }
    }
    PixelRows Rows() {
        return {source.data(),
                static_cast<ptrdiff_t>(count * sizeof(uint32_t)),
                target.data() + width + 1,
                static_cast<ptrdiff_t>(width * sizeof(uint32_t)),
                rows,
                count};
    }
    // What the target should hold after the copy.
    std::vector<uint32_t> Expected(bool keyed) const {
        std::vector<uint32_t> want = target;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < count; ++x) {
                const uint32_t p = source[static_cast<size_t>(y) * count + x];
                if (!keyed || (p & 0x00FFFFFF) != kKey) {
                    want[static_cast<size_t>(y + 1) * width + x + 1] = p;
                }
            }
        }
        return want;
    }
};

// Every width from one pixel to past two of the widest vectors, so that each
// way's whole vectors, its last part and its short rows are all met.
TEST(PixelRows, EveryWayCopiesEveryWidthAsThePlainLoop) {
    const std::vector<PixelRowWay> ways = platform::PixelRowWays();
    ASSERT_FALSE(ways.empty());
    EXPECT_EQ(std::string(ways.back().name), "plain");
    for (const PixelRowWay& way : ways) {
        for (bool keyed : {false, true}) {
            for (int count = 1; count <= 40; ++count) {
                Block block(3, count);
                const std::vector<uint32_t> want = block.Expected(keyed);
                const PixelRows rows = block.Rows();
                keyed ? way.keyed(rows, kKey) : way.copy(rows);
                EXPECT_EQ(block.target, want)
                    << way.name << (keyed ? " keyed" : " whole") << ", " << count << " wide";
            }
        }
    }
}

TEST(PixelRows, TheChosenWayCopiesAndAnEmptyBlockTouchesNothing) {
    Block block(2, 30);
    const std::vector<uint32_t> want = block.Expected(true);
    platform::CopyPixelRowsKeyed(block.Rows(), kKey);
    EXPECT_EQ(block.target, want);

    Block empty(2, 5);
    const std::vector<uint32_t> untouched = empty.target;
    PixelRows none = empty.Rows();
    none.rows = 0;
    platform::CopyPixelRows(none);
    platform::CopyPixelRowsKeyed(none, kKey);
    none = empty.Rows();
    none.count = 0;
    platform::CopyPixelRows(none);
    platform::CopyPixelRowsKeyed(none, kKey);
    EXPECT_EQ(empty.target, untouched);
}

}  // namespace
