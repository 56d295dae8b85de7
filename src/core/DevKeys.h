#pragma once
// Whether the development shortcuts (death tilt on G, night vision on the arrow keys, the
// keypad time scale) answer: the `devKeys` setting, off in the shipped game, so a player's
// stray key press never kills the stage or lifts night vision's limits.

#include "engine/core/World.h"
#include "engine/io/Environment.h"

namespace reef {

inline bool DevKeysEnabled(engine::World& world) {
    const engine::Environment* env = world.FindService<engine::Environment>();
    return env != nullptr && env->settings.GetBool("devKeys", false);
}

}  // namespace reef
