#pragma once
// Registers every component type of the game with a world, so prefab and
// scene documents can name them.

#include "engine/core/Registry.h"

namespace reef {

void RegisterGameTypes(engine::ComponentRegistry& registry);

// Connects subsystems that must not include each other: the sound player and
// the localisation read the player's choices from the save record.
void InstallGameHooks();

}  // namespace reef
