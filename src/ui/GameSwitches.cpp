/*
 * Searches the given world on each call and keeps no pointer, so a game manager that has gone is
 * simply not found.
 */
#include "src/ui/GameSwitches.h"

#include "engine/core/World.h"
#include "src/game/GameManager.h"

namespace reef {

GameManager* LiveGameManager(engine::World& world) {
    return world.FindObjectOfType<GameManager>();
}

bool TestSwitchOn(engine::World& world) {
    GameManager* gm = LiveGameManager(world);
    return gm != nullptr && gm->isceshi();
}

}  // namespace reef
