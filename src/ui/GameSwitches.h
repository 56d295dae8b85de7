#pragma once
// What the menu's panels read of the stage scene's game manager, found without
// making one: the menu may show while no stage scene is loaded.

namespace engine {
class World;
}

namespace reef {

class GameManager;

// The game manager of the loaded stage scene, or null.
GameManager* LiveGameManager(engine::World& world);
// The game manager's test switch `isceshi`: off without a game manager.
bool TestSwitchOn(engine::World& world);

}  // namespace reef
