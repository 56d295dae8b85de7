#pragma once
// Registers every component type of the game with a world, so prefab and
// scene documents can name them.

#include "engine/core/Registry.h"

namespace reef {

void RegisterGameTypes(engine::ComponentRegistry& registry);

}  // namespace reef
