#pragma once
// What a stage looks like at a moment: the score, the bullets left and where
// every creature is, enough to tell two runs of the same stage apart. The
// determinism check and the replays compare runs by it.

#include <cstdint>
#include <string>

#include "engine/core/World.h"

namespace reef {

struct StageDigest {
    uint64_t frames = 0;
    int score = 0;
    int bullets = 0;
    int creatures = 0;
    // FNV-1a over the bit patterns of every creature's position, in spawn order.
    uint64_t positionsHash = 0;

    bool operator==(const StageDigest&) const = default;
};

// "frames=… score=… bullets=… creatures=… hash=…"
std::string FormatDigest(const StageDigest& digest);
// The stage as it stands; `frames` is the world's frame count.
StageDigest TakeDigest(engine::World& world);

}  // namespace reef
