#pragma once
// Registers the aquarium's component types for scene and prefab documents.

#include "engine/core/Registry.h"

namespace reef {

void RegisterAquariumTypes(engine::ComponentRegistry& registry);

}  // namespace reef
