/*
 * Boils a stage down to a few counts and one hash, so that two runs can be compared by equality.
 * With no GameManager the score and bullets stay 0; with no WaveManager the creature count stays 0
 * and the hash keeps its starting value.
 */
#include "src/replay/StageDigest.h"

#include <cstring>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Transform.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"

namespace reef {

std::string FormatDigest(const StageDigest& d) {
    return fmt::format("frames={} score={} bullets={} creatures={} hash={:016x}", d.frames, d.score,
                       d.bullets, d.creatures, d.positionsHash);
}

StageDigest TakeDigest(engine::World& world) {
    StageDigest d;
    d.frames = world.time().frameCount;
    if (GameManager* gm = world.FindObjectOfType<GameManager>(true)) {
        d.score = gm->NowScore();
        d.bullets = gm->BulletNumber();
    }
    uint64_t hash = 1469598103934665603ULL;
    auto mix = [&hash](float value) {
        // The exact bits go in, low byte first, so the slightest drift changes the hash; even 0.0
        // and -0.0 differ.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xffU;
            hash *= 1099511628211ULL;
        }
    };
    if (WaveManager* wave = WaveManager::instance()) {
        for (engine::Transform* t : wave->GetAllEnemy()) {
            ++d.creatures;
            glm::vec3 p = t->position();
            mix(p.x);
            mix(p.y);
            mix(p.z);
        }
    }
    d.positionsHash = hash;
    return d;
}

}  // namespace reef
