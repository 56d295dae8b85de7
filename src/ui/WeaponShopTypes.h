#pragma once
// Registers the weapon screen's component types under their document names.

#include "engine/core/Registry.h"

namespace reef {

void RegisterWeaponShopTypes(engine::ComponentRegistry& registry);

}  // namespace reef
