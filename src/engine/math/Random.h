// Seeded pseudo-random numbers that come out the same on every platform.
#pragma once

#include <cstdint>

namespace engine {

/// xoshiro256** seeded through splitmix64; bounded integers without bias.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint64_t NextU64();
    /// A whole number in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// A number in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// A number in [0, 1].
    float Value();
    /// The next whole number below `bound` (0 when `bound` is not positive).
    int Next(int bound) { return Range(0, bound); }

private:
    uint64_t s_[4]{};
};

}  // namespace engine
