#pragma once
// Registers every component type of the game with a world, so prefab and
// scene documents can name them.

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"

namespace reef {

void RegisterGameTypes(engine::ComponentRegistry& registry);

// What the platform tells the game about the application as a whole.
enum class ApplicationNotice { FocusGained, FocusLost, Paused, Resumed, Quit };

// Hands a platform notice to the managers that keep state across it: the
// save manager saves on quit and focus changes, the event log client keeps
// its online-time periods.
void DeliverApplicationNotice(engine::World& world, ApplicationNotice notice);

// The scene the game opens on and comes back to after a stage started on its own: the
// "startScene" setting, "Menu" when it is unset or empty.
std::string HomeSceneName(const engine::Settings& settings);

// Connects subsystems that must not include each other: the sound player and
// the localisation read the player's choices from the save record.
void InstallGameHooks();

}  // namespace reef
