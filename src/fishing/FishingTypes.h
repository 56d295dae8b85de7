#pragma once
// Registers the fish components that prefab documents may name.

#include "engine/core/Registry.h"

namespace reef {

void RegisterFishingTypes(engine::ComponentRegistry& registry);

}  // namespace reef
