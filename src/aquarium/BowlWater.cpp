/*
 * Copies the renderer's settings on enabling and writes them back on disabling.
 */
#include "src/aquarium/BowlWater.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace reef {

void BowlWater::OnEnable() {
    if (engine::Renderer* renderer = world().FindService<engine::Renderer>()) {
        kept_ = renderer->settings();
        keeping_ = true;
    }
}

void BowlWater::OnDisable() {
    // Without a renderer at enabling nothing was copied, and kept_ must not be written.
    if (!keeping_) {
        return;
    }
    keeping_ = false;
    if (engine::Renderer* renderer = world().FindService<engine::Renderer>()) {
        renderer->settings() = kept_;
    }
}

}  // namespace reef
