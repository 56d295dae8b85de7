/*
 * Hands out scene objects from lists keyed by template name, where an inactive instance is free
 * and templates of the same name share a list. A request revives a free instance or instantiates
 * the template, and either way the object gets a fresh ticket. A delayed close remembers the
 * ticket it started with and gives up when the object carries another one by then.
 */
#include "src/core/GameObjectPool.h"

#include "src/core/IReset.h"

namespace reef {

using engine::GameObject;
using engine::Ref;

void GameObjectPool::Purge(std::vector<Ref<GameObject>>& list) {
    // Instances destroyed with a parent they were put under are gone for good.
    std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
    // The keys are raw pointers, so whether an object still exists is read from the Ref stored
    // beside its ticket. This sweeps the tickets of all templates, not just this list's.
    std::erase_if(handOuts_, [](const auto& entry) { return !entry.second.first; });
}

// Overwrites the object's earlier ticket, which is what cancels a delayed close still waiting on
// it. One counter serves the whole pool: if an object holds 5 and the counter stands at 9, it now
// holds 9, and a close started with 5 does nothing.
uint64_t GameObjectPool::HandOut(GameObject* go) {
    uint64_t ticket = nextHandOut_++;
    handOuts_[go] = {Ref<GameObject>(go), ticket};
    return ticket;
}

GameObject* GameObjectPool::CreateObject(GameObject* prefab, const glm::vec3& position,
                                         const glm::quat& rotation) {
    if (prefab == nullptr) {
        engine::log::Error("GameObjectPool.CreateObject: the template is null");
        return nullptr;
    }
    auto& list = gameObjectPool[prefab->name()];
    // The loop below uses each reference without a null check, so destroyed instances must be gone
    // first.
    Purge(list);
    for (const auto& ref : list) {
        GameObject* go = ref.get();
        // Tests the object's own flag, so one that is merely hidden by an inactive parent still
        // counts as in use.
        if (go->activeSelf()) {
            continue;
        }
        go->transform()->SetPositionAndRotation(position, rotation);
        // Placement and reset come before activation, so whatever activation triggers sees the
        // object moved and cleared.
        Reset(go);
        HandOut(go);
        go->SetActive(true);
        go->transform()->SetAsLastSibling();
        return go;
    }
    // A new copy does not get ResetStatus; only a reused instance does.
    GameObject* go = world().Instantiate(prefab, position, rotation);
    if (go == nullptr) {
        return nullptr;
    }
    // A template saved inactive still hands out an active instance.
    HandOut(go);
    go->SetActive(true);
    list.emplace_back(go);
    return go;
}

// Only a pool in the persistent slot displaces this one; a second pool in an ordinary scene slot
// leaves it in place.
void GameObjectPool::Awake() {
    // A pool kept from an earlier scene serves this one: this scene's own gives way.
    if (GameObjectPool* live = Instance();
        live != this && live->gameObject()->slot() == engine::SceneSlot::Persistent) {
        world().Destroy(gameObject());
    }
}

GameObject* GameObjectPool::CreateObject(GameObject* prefab, engine::Transform* parent) {
    if (parent == nullptr) {
        return CreateObject(prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    }
    GameObject* go = CreateObject(prefab, parent->position(), parent->rotation());
    if (go != nullptr) {
        go->transform()->SetParent(parent, true);
        // Objects under a persistent parent survive a scene load, so the pool that tracks them
        // must survive too, which takes a root object.
        if (parent->gameObject()->slot() == engine::SceneSlot::Persistent &&
            gameObject()->slot() != engine::SceneSlot::Persistent) {
            if (transform()->parent() == nullptr) {
                world().DontDestroyOnLoad(gameObject());
            } else {
                engine::log::Warning(
                    "GameObjectPool on {}: it hands out objects under {}, which outlives the scene, but it "
                    "is not a root and so cannot outlive it; each scene will make them again",
                    gameObject()->path(), parent->gameObject()->path());
            }
        }
    }
    return go;
}

void GameObjectPool::Reset(GameObject* go) {
    if (go == nullptr) {
        return;
    }
    for (IReset* r : go->GetComponents<IReset>()) {
        r->ResetStatus();
        break;  // the first one, as the pool has always done
    }
}

void GameObjectPool::CloseGameObjectImmediately(GameObject* go) {
    if (go != nullptr) {
        go->SetActive(false);
    }
}

void GameObjectPool::CloseGameObjectDelay(GameObject* go, float seconds) {
    if (go == nullptr) {
        return;
    }
    auto it = handOuts_.find(go);
    // An object with no live entry, such as one this pool did not hand out, gets a ticket here so
    // the delay has something to compare.
    uint64_t ticket = it != handOuts_.end() && it->second.first ? it->second.second : HandOut(go);
    StartCoroutine(CloseLater(Ref<GameObject>(go), ticket, seconds));
}

engine::Routine GameObjectPool::CloseLater(Ref<GameObject> go, uint64_t handOut, double seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (!go) {
        co_return;
    }
    auto it = handOuts_.find(go.get());
    // Only a different ticket stops the close; a missing entry, as after RemoveAll, does not.
    if (it != handOuts_.end() && it->second.second != handOut) {
        co_return;  // closed and handed out again since: that use is not ours to end
    }
    go->SetActive(false);
}

void GameObjectPool::CloseGameObjectWithKey(const std::string& name) {
    auto it = gameObjectPool.find(name);
    if (it == gameObjectPool.end()) {
        return;
    }
    for (const auto& ref : it->second) {
        if (GameObject* go = ref.get()) {
            // Closes instances in use as well; they stay listed and become free for reuse.
            go->SetActive(false);
        }
    }
}

void GameObjectPool::RemoveKey(GameObject* prefab) {
    if (prefab == nullptr) {
        return;
    }
    // The lookup is by name, so instances made from another template of the same name are
    // destroyed too.
    auto it = gameObjectPool.find(prefab->name());
    if (it == gameObjectPool.end()) {
        return;
    }
    for (const auto& ref : it->second) {
        if (GameObject* go = ref.get()) {
            handOuts_.erase(go);
            world().Destroy(go);
        }
    }
    gameObjectPool.erase(it);
}

void GameObjectPool::RemoveAll() {
    for (const auto& [name, list] : gameObjectPool) {
        for (const auto& ref : list) {
            if (GameObject* go = ref.get()) {
                world().Destroy(go);
            }
        }
    }
    gameObjectPool.clear();
    // nextHandOut_ is not restarted, so a close still waiting from before cannot match a ticket
    // issued later.
    handOuts_.clear();
}

}  // namespace reef
