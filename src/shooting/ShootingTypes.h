#pragma once
// Registers the weapon, aim camera and stand component types, so weapon
// templates and stage scenes can name them.

#include "engine/core/Registry.h"

namespace reef {

void RegisterWeaponTypes(engine::ComponentRegistry& registry);

}  // namespace reef
