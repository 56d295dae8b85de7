#pragma once
// Reuses short-lived objects (sounds, bullets, hit effects, flying coins)
// instead of making and destroying them. Keeps, per template name, every
// instance ever made; an inactive instance is free, and deactivating one
// gives it back. A pool that hands an object out under something kept across
// scene loads (the persistent canvas's coins) is kept too, and the pool the
// next scene brings gives way to it: otherwise each scene would make the
// same objects again beside the old ones.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "src/core/MonoSingleton.h"

namespace reef {

class GameObjectPool : public MonoSingleton<GameObjectPool> {
public:
    void Awake() override;

    // Template name -> every instance made from a template of that name.
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> gameObjectPool;

    // An active instance at that place: a free one reused, or a new copy.
    engine::GameObject* CreateObject(engine::GameObject* prefab, const glm::vec3& position,
                                     const glm::quat& rotation);
    // The same at the parent's place, then made its child keeping the world placement.
    engine::GameObject* CreateObject(engine::GameObject* prefab, engine::Transform* parent);

    void Reset(engine::GameObject* go);
    void CloseGameObjectImmediately(engine::GameObject* go);
    // Deactivates it after `seconds` of scaled time, unless it was closed and
    // handed out again meanwhile: a later use of the same object is left alone.
    void CloseGameObjectDelay(engine::GameObject* go, float seconds);
    void CloseGameObjectWithKey(const std::string& name);
    void RemoveKey(engine::GameObject* prefab);
    void RemoveAll();

private:
    engine::Routine CloseLater(engine::Ref<engine::GameObject> go, uint64_t handOut, double seconds);
    void Purge(std::vector<engine::Ref<engine::GameObject>>& list);
    uint64_t HandOut(engine::GameObject* go);

    // Counts hand-outs per instance, so a delayed close knows whether it is still its turn.
    std::unordered_map<const engine::GameObject*, std::pair<engine::Ref<engine::GameObject>, uint64_t>>
        handOuts_;
    uint64_t nextHandOut_ = 1;
};

}  // namespace reef
