#pragma once
// Registers the animation module's component types (Animator, with its fields
// "controller" and "speed") so prefab and scene documents can name them.

#include "engine/core/Registry.h"

namespace engine {

void RegisterAnimTypes(ComponentRegistry& registry);

}  // namespace engine
