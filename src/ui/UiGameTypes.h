#pragma once
// Registers the panel framework's component types under their document names.

#include "engine/core/Registry.h"

namespace reef {

void RegisterUiGameTypes(engine::ComponentRegistry& registry);

}  // namespace reef
