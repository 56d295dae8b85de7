#include "engine/core/Random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Own mapping rather than std::uniform_int_distribution, whose output is
    // not fixed by the standard: a seed must replay the same stage anywhere.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t draw = (static_cast<uint64_t>(Next()) << 32) | Next();
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1.
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
