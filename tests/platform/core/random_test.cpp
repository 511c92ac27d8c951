#include <gtest/gtest.h>

#include "platform/core/random.h"

namespace {

// The generator steps seed = seed * 0x08088405 + 1 (mod 2^32) before every
// draw and draws (seed * n) >> 32. Rows worked out from that rule, starting
// from seed 0.
struct Draw {
    int32_t n;
    uint32_t seed_after;
    int32_t value;
};
const Draw kFromZero[] = {
    {100, 1u, 0},           {100, 134775814u, 3},
    {100, 3698175007u, 86}, {100, 870078620u, 20},
    {100, 1172187917u, 27}, {100, 2884733762u, 67},
    {20, 1368768587u, 6},   {16, 694906232u, 2},
    {1, 1598751577u, 0},    {0, 1828254910u, 0},  // no range: 0, but the seed still steps
    {-5, 352239543u, 0},    {2147483647, 2039224980u, 1019612489},
};

TEST(RandomGenerator, UnseededSequenceIsFixed) {
    platform::RandomGenerator g;
    for (const Draw& d : kFromZero) {
        EXPECT_EQ(g.Random(d.n), d.value) << "n " << d.n;
        EXPECT_EQ(g.seed(), d.seed_after);
    }
}

TEST(RandomGenerator, ProgramGeneratorStartsUnseeded) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(platform::Random(100), kFromZero[i].value);
}

TEST(RandomGenerator, SameSeedSameSequenceAndValuesStayInRange) {
    platform::RandomGenerator a(12345), b;
    b.set_seed(12345);
    for (int i = 0; i < 1000; ++i) {
        int32_t n = 1 + i % 37;
        int32_t v = a.Random(n);
        EXPECT_EQ(v, b.Random(n));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, n);
    }
}

TEST(RandomGenerator, RandomizeLeavesTheFixedSequence) {
    platform::Randomize();
    platform::RandomGenerator fixed;
    bool differs = false;
    for (int i = 0; i < 8; ++i) differs |= platform::Random(1000000) != fixed.Random(1000000);
    EXPECT_TRUE(differs);
}

}  // namespace
