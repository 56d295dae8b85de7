#pragma once
// Reads the game manager's state without making one: the manager lives in
// the stage scene and is replaced with it, so it is looked up again (at most
// twice a second) whenever the one held is gone.

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "src/game/GameManager.h"
#include "src/game/GameState.h"

namespace reef {

class GameStateProbe {
public:
    // The state now; None when there is no game manager.
    GameState Read(engine::World& world) {
        if (!manager_ && world.time().unscaledTime >= nextLookup_) {
            manager_ = world.FindObjectOfType<GameManager>();
            nextLookup_ = world.time().unscaledTime + 0.5;
        }
        return manager_ ? manager_->gameState : GameState::None;
    }
    // The manager read last, so a change of state can be told from a change of manager.
    const GameManager* manager() const { return manager_.get(); }

private:
    engine::Ref<GameManager> manager_;
    double nextLookup_ = 0;
};

}  // namespace reef
