// The random generator: a small linear congruential generator, so a generator
// that is never seeded yields the same sequence in every run (the map editor
// relies on that).
#pragma once

#include <cstdint>

namespace platform {

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0) : seed_(seed) {}
    // 0 to n-1; 0 when n <= 0.
    int32_t Random(int32_t n);
    // Seeds from the clock.
    void Randomize();
    uint32_t seed() const { return seed_; }
    void set_seed(uint32_t seed) { seed_ = seed; }

private:
    uint32_t seed_;
};

// The program's own generator.
RandomGenerator& ProgramRandom();
inline int32_t Random(int32_t n) {
    return ProgramRandom().Random(n);
}
inline void Randomize() {
    ProgramRandom().Randomize();
}

}  // namespace platform
