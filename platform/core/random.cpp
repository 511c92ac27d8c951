/*
 * Each draw advances a 32-bit seed by one multiply-and-add step and scales the result to the asked
 * range.
 */
#include "platform/core/random.h"

#include <time.h>

namespace platform {

int32_t RandomGenerator::Random(int32_t n) {
    // The seed advances even when n <= 0, so such a call still shifts later draws.
    seed_ = seed_ * 0x08088405u + 1u;
    if (n <= 0) return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(seed_) * static_cast<uint32_t>(n)) >> 32);
}

void RandomGenerator::Randomize() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // The nanoseconds make two starts within one second differ.
    seed_ = static_cast<uint32_t>(ts.tv_sec) * 1000000007u + static_cast<uint32_t>(ts.tv_nsec);
}

RandomGenerator& ProgramRandom() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace platform
