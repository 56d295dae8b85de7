/*
 * Turns settings, stick and keys into the values that steer a battle. Settings are read from the
 * environment service at each call, so a changed value counts at the next read, and one helper
 * applies the fallback and bounds for both of them. The per-call readers stay silent about bad
 * values; ReportSettings runs the same checks with logging on.
 */
#include "src/shooting/PadControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/ui/UiSystem.h"

namespace reef::pad_controls {

namespace {

// The setting within its bounds; `report` logs one that is not (once per battle, from its start).
float Setting(engine::World& world, const char* key, float fallback, float low, float high,
              bool report = false) {
    const auto* env = world.FindService<engine::Environment>();
    if (env == nullptr) {
        return fallback;
    }
    const double wanted = env->settings.GetDouble(key, fallback);
    // This has to come before the clamp: a NaN compares false with both bounds and would pass
    // through std::clamp unchanged.
    if (!std::isfinite(wanted)) {
        if (report) {
            engine::log::Warning("setting {} is not a number; using {}", key, fallback);
        }
        return fallback;
    }
    const float clamped = std::clamp(static_cast<float>(wanted), low, high);
    if (report && static_cast<double>(clamped) != wanted) {
        engine::log::Warning("setting {} = {} is outside {}..{}; using {}", key, wanted, low, high, clamped);
    }
    return clamped;
}

}  // namespace

bool SteerTheBattle(engine::World& world) {
    engine::UiSystem* ui = world.FindService<engine::UiSystem>();
    // With no interface system nothing can hold the focus, so the battle gets the input.
    return ui == nullptr || !ui->focus().on();
}

float DeadZone(engine::World& world) {
    return Setting(world, kDeadZoneKey, kDefaultDeadZone, kMinDeadZone, kMaxDeadZone);
}

float LookSpeed(engine::World& world) {
    return Setting(world, kLookSpeedKey, kDefaultLookSpeed, kMinLookSpeed, kMaxLookSpeed);
}

void ReportSettings(engine::World& world) {
    // The returned values are dropped; the calls are made for their warnings.
    Setting(world, kDeadZoneKey, kDefaultDeadZone, kMinDeadZone, kMaxDeadZone, true);
    Setting(world, kLookSpeedKey, kDefaultLookSpeed, kMinLookSpeed, kMaxLookSpeed, true);
}

glm::vec2 LookInput(engine::World& world) {
    const engine::Input& in = world.input();
    glm::vec2 look = engine::StickPastDeadZone(in.rightStick(), DeadZone(world));
    const float keysX = (in.GetKey("right") || in.GetKey("d") ? 1.0f : 0.0f) -
                        (in.GetKey("left") || in.GetKey("a") ? 1.0f : 0.0f);
    const float keysY = (in.GetKey("up") || in.GetKey("w") ? 1.0f : 0.0f) -
                        (in.GetKey("down") || in.GetKey("s") ? 1.0f : 0.0f);
    // Keys override the stick per axis: a stick at (0.4, 0.2) with "right" held gives (1, 0.2).
    // Opposite keys sum to 0 and leave the stick's value in place.
    if (keysX != 0.0f) {
        look.x = keysX;
    }
    if (keysY != 0.0f) {
        look.y = keysY;
    }
    return look;
}

}  // namespace reef::pad_controls
