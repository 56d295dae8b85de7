#pragma once
// Base of the scene-wide managers: Instance finds the one component of type T
// in the loaded scene, or makes it on a new object named after T. Every scene
// brings (or lazily makes) its own managers; nothing keeps one across loads.

#include <cassert>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace reef {

template <typename T>
class MonoSingleton : public engine::Component {
public:
    // Never null after the call. A manager whose object has been destroyed counts as absent.
    static T* Instance() {
        // Recursive: creating T runs its Awake, which may well ask for Instance again.
        std::lock_guard<std::recursive_mutex> lock(lockItem);
        if (!instance) {
            engine::World* world = engine::World::Current();
            assert(world != nullptr && "a manager was asked for with no world running");
            instance = world->FindObjectOfType<T>();
            if (world->FindObjectsOfType<T>(true).size() >= 2) {
                // Exact text: tools and people search the log for it.
                engine::log::Error("{}的实例在当前场景不唯一", engine::TypeName<T>());
            }
            if (!instance) {
                engine::GameObject* go = world->CreateGameObject(engine::TypeName<T>());
                // Made inactive so the new component is registered before its Awake runs.
                go->SetActive(false);
                instance = go->AddComponent<T>();
                go->SetActive(true);
            }
        }
        return instance.get();
    }

    // Derived managers that clean up override this and call it first. A second
    // manager going away leaves the one in use in place.
    void OnDestroy() override {
        std::lock_guard<std::recursive_mutex> lock(lockItem);
        if (instance.get() == this) {
            instance.reset();
        }
    }

protected:
    MonoSingleton() = default;

private:
    static inline std::recursive_mutex lockItem;
    static inline engine::Ref<T> instance;
};

}  // namespace reef
