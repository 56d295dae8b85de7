/*
 * Binds the game-flow names found in documents to their classes; the strings have to stay as the
 * documents spell them, even if a class is renamed.
 */
#include "src/game/GameFlowTypes.h"

#include "engine/core/Registry.h"
#include "src/game/GameManager.h"
#include "src/game/GameStatus.h"
#include "src/game/WaveManager.h"
#include "src/game/cloud_behav.h"
#include "src/game/cloud_self.h"

namespace reef {

void RegisterGameFlowTypes(engine::ComponentRegistry& registry) {
    registry.Add<GameManager>("GameManager");
    registry.Add<WaveManager>("WaveManager");
    registry.Add<cloud_behav>("cloud_behav");
    registry.Add<cloud_self>("cloud_self");
    registry.Add<GameStatus>("GameStatus");
}

}  // namespace reef
