#pragma once
// How shooting components reach the game manager without making one: the
// manager's Instance would create a manager in a scene that has none (a menu,
// a test), so they look it up in the world and keep a handle.

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "src/game/GameManager.h"

namespace reef {

// The scene's game manager, or null; `cache` keeps it between frames.
inline GameManager* FindGameManager(engine::World& world, engine::Ref<GameManager>& cache) {
    if (GameManager* live = cache.get()) {
        return live;
    }
    cache = world.FindObjectOfType<GameManager>(true);
    return cache.get();
}

}  // namespace reef
