#pragma once
// Registers every component type of the game with a world, so prefab and
// scene documents can name them.

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"

namespace reef {

void RegisterGameTypes(engine::ComponentRegistry& registry);

// The scene the game opens on and comes back to after a stage started on its own: the
// "startScene" setting, "Menu" when it is unset or empty.
std::string HomeSceneName(const engine::Settings& settings);

// Connects subsystems that must not include each other: the sound player and
// the localisation read the player's choices from the save record.
void InstallGameHooks();

}  // namespace reef
