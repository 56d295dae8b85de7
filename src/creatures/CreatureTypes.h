#pragma once
// Registers the creature components that prefab documents may name.

#include "engine/core/Registry.h"

namespace reef {

void RegisterCreatureTypes(engine::ComponentRegistry& registry);

}  // namespace reef
