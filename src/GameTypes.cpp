#include "src/GameTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "src/core/GameObjectPool.h"
#include "src/core/RecyclePool.h"
#include "src/core/UIEventListener.h"
#include "src/data/DataManager.h"
#include "src/save/SaveManager.h"

namespace reef {

void RegisterGameTypes(engine::ComponentRegistry& registry) {
    registry.Add<GameObjectPool>("GameObjectPool");
    registry.Add<UIEventListener>("UIEventListener");
    registry.Add<DataManager>("DataManager");
    registry.Add<SaveManager>("SaveManager");
    registry.Add<RecyclePool>("RecyclePool");
    engine::RegisterParticleTypes(registry);
    engine::RegisterAudioTypes(registry);
}

}  // namespace reef
