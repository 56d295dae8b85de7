#pragma once
// Registers the side panels of the menu (ranking, profile, wheels, timed rewards,
// prompts, settings) and their small widgets for documents.

#include "engine/core/Registry.h"

namespace reef {

void RegisterSidePanelTypes(engine::ComponentRegistry& registry);

}  // namespace reef
