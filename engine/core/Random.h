#pragma once
// The seeded random source. Integer ranges exclude the maximum, float ranges
// include it, as the game's formulas expect.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) { InitState(seed); }

    void InitState(uint32_t seed) { engine_.seed(seed); }

    // [minInclusive, maxExclusive); returns min when max <= min.
    int Range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive]; the bounds may come in either order.
    float Range(float minInclusive, float maxInclusive);
    // [0, 1].
    float value();

private:
    uint32_t Next() { return static_cast<uint32_t>(engine_()); }
    std::mt19937 engine_;
};

}  // namespace engine
