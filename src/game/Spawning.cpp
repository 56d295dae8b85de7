#include "src/game/Spawning.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace reef {

engine::GameObject* InstantiateInactive(engine::World& world, engine::GameObject* original,
                                        engine::Transform* parent) {
    // Built under a switched-off holder, so an active template does not wake
    // before it has been handed its data.
    engine::GameObject* holder = world.CreateGameObject("spawning");
    holder->SetActive(false);
    engine::GameObject* copy = world.Instantiate(original, holder->transform());
    copy->SetActive(false);
    copy->transform()->SetParent(parent, false);
    world.DestroyImmediate(holder);
    return copy;
}

}  // namespace reef
