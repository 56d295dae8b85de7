#include "src/GameTypes.h"

#include "src/core/GameObjectPool.h"
#include "src/core/UIEventListener.h"

namespace reef {

void RegisterGameTypes(engine::ComponentRegistry& registry) {
    registry.Add<GameObjectPool>("GameObjectPool");
    registry.Add<UIEventListener>("UIEventListener");
}

}  // namespace reef
