/*
 * Each lookup searches the world anew by interface type and caches nothing, so callers must check
 * for null every time.
 */
#include "src/fishing/FishBattleHooks.h"

#include "engine/core/World.h"

namespace reef {

IFishSpawner* FindFishSpawner(engine::World& world) {
    return world.FindObjectOfType<IFishSpawner>();
}
IFishGame* FindFishGame(engine::World& world) {
    return world.FindObjectOfType<IFishGame>();
}
IFishBowlKills* FindFishBowl(engine::World& world) {
    return world.FindObjectOfType<IFishBowlKills>();
}

}  // namespace reef
