#pragma once
// The running game's scene and everything a frame needs: the objects, time,
// input, the random source, the wall clock, routines, component types and
// scene loading. One World per game (or per test); component code reaches it
// through Component::world().
//
// Life-cycle rules, relied on by the game:
//  - Awake runs once, when the object is first active in the hierarchy; an
//    object made inactive (an inactive template) does not awaken until then.
//  - OnEnable follows Awake, and runs again on every later enabling; OnDisable
//    runs on every disabling, on deactivation and before OnDestroy.
//  - Start runs once, in the start phase of the first frame after enabling,
//    before the component's first Update.
//  - Destroy is deferred to the end of the frame (or the given delay of
//    scaled time); handles read empty once it happens.
//  - Deactivating an object ends the routines of its components.

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

// Where prefabs and scenes come from (the resources folder, in the game).
class IResourceProvider {
public:
    virtual ~IResourceProvider() = default;
    // A template loaded from resources, or null (logged) when there is none.
    virtual GameObject* LoadPrefab(std::string_view path) = 0;
    // The document of a scene, or null (logged) when there is none.
    virtual std::shared_ptr<const Json> LoadSceneDocument(std::string_view sceneName) = 0;
    // Whether a template of that path exists at all, so a refused one can be told from a missing one.
    virtual bool HasPrefab(std::string_view path) const = 0;
};

// What the platform tells the running game about the application as a whole.
enum class ApplicationNotice {
    FocusGained,
    FocusLost,
    Paused,   // minimised or hidden
    Resumed,  // shown again
    Quit,     // the run is ending
};

// The phases the frame function runs; see Frame.cpp for the order.
enum class FramePhase {
    Input,
    Start,
    Update,
    Routines,
    Tweens,
    LateUpdate,
    PhysicsSync,
    Render,
    EndOfFrame,
    DestroyQueue,
    Count
};
const char* FramePhaseName(FramePhase phase);

// A system run by the frame function in its phase (tweens, physics, render, input).
class IFrameSystem {
public:
    virtual ~IFrameSystem() = default;
    virtual void RunPhase(World& world) = 0;
};

struct PhaseTimings {
    // Accumulated wall time per phase, in seconds, and frames counted.
    std::array<double, static_cast<size_t>(FramePhase::Count)> seconds{};
    uint64_t frames = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that was made last and still lives: what static accessors
    // (the managers' Instance) search.
    static World* Current();

    // --- objects ---
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Deep copy with component fields; references inside the copied subtree
    // point into the copy. The copy keeps the original's active flag.
    GameObject* Instantiate(GameObject* original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // Builds a subtree from a document (prefab format) under `parent`.
    GameObject* InstantiateDocument(const Json& document, Transform* parent = nullptr,
                                    const std::string& where = "document");
    // A template kept outside the scene: never active, never updated.
    GameObject* CreateAsset(std::shared_ptr<const Json> document, const std::string& resourcePath);

    void Destroy(Object* target, double delaySeconds = 0);
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(GameObject* object);

    // --- finding ---
    // A name, or a path from a root ("UICanvas/bg/PopPanel"); active objects only.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Roots of the loaded scene and of the persistent list, in order.
    std::vector<GameObject*> rootObjects() const;
    size_t objectCount() const { return objects_.size(); }

    // --- frame state ---
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    Random& random() { return random_; }
    const IClock& clock() const { return *clock_; }
    void SetClock(std::unique_ptr<IClock> clock) { clock_ = std::move(clock); }
    RoutineRunner& routines() { return routines_; }
    ComponentRegistry& registry() { return registry_; }
    SceneManager& scenes() { return scenes_; }
    IResourceProvider* resources() const { return resources_; }
    void SetResources(IResourceProvider* provider) { resources_ = provider; }

    // --- engine services (physics world, tweens, audio, renderer …) ---
    // The world's one T, made on first use as T(World&); it lives until the
    // world ends, after every object is gone.
    template <typename T>
    T& Service();
    template <typename T>
    T* FindService() const;

    // --- the frame ---
    // Systems of one phase run in the order they were added.
    void AddSystem(FramePhase phase, IFrameSystem* system);
    void RemoveSystem(FramePhase phase, IFrameSystem* system);
    // Runs one frame that lasted `unscaledSeconds` of wall time (Frame.cpp).
    void RunFrame(double unscaledSeconds);
    const PhaseTimings& timings() const { return timings_; }
    // Set by a quit request (a platform event or the game); the driver stops.
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // Hands a platform notice to every component of the objects active in the
    // hierarchy, in scene order (Component::OnApplicationFocus, OnApplicationPause,
    // OnApplicationQuit); one that throws is logged and the rest still hear it.
    void DeliverNotice(ApplicationNotice notice);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend class DocumentBuilder;
    friend class BuildScope;

    GameObject* NewObject(std::string name, Transform* parent, bool building);
    // The copy's tree, built but not yet placed or activated.
    GameObject* BuildCopy(GameObject* original);
    void AddRoot(GameObject* object, SceneSlot slot);
    void RemoveRoot(GameObject* object);
    void OnParentChanged(GameObject* object, Transform* oldParent);
    // Brings activeInHierarchy of the subtree up to date and makes the calls that go with it.
    void RefreshActive(GameObject* object);
    void ActivateTree(GameObject* object);
    void MarkActive(GameObject* object, std::vector<Ref<GameObject>>& out);
    void Wake(const std::vector<Ref<GameObject>>& objects);
    // Activates several roots as one: every flag is set before the first Awake.
    void ActivateRoots(const std::vector<GameObject*>& roots);
    void DeactivateTree(GameObject* object);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void AttachComponent(GameObject* object, std::unique_ptr<Component> c, bool wantsUpdate, bool wantsLate);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void CallDestroyTree(GameObject* object);
    void FreeTree(GameObject* object);
    void UnloadActiveScene();
    void RunStartPhase();
    void RunUpdatePhase(bool late);
    void RunDestroyQueue();
    // Runs `call(c)`; an exception is logged with the component's path, and false returned.
    template <typename Call>
    bool CallSafely(Component* c, Call&& call, const char* what);
    template <typename F>
    void ForEachInHierarchy(bool includeInactive, F&& visit) const;

    Time time_;
    Input input_;
    Screen screen_;
    Random random_;
    std::unique_ptr<IClock> clock_;
    ComponentRegistry registry_;
    RoutineRunner routines_;
    SceneManager scenes_;
    IResourceProvider* resources_ = nullptr;
    // Resource paths of the templates being built, outermost first: a template
    // met again inside itself is a cycle.
    std::vector<std::string> prefabsBeingBuilt_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    bool updateListHoles_ = false;
    std::vector<Ref<Component>> startQueue_;
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::array<std::vector<IFrameSystem*>, static_cast<size_t>(FramePhase::Count)> systems_{};
    PhaseTimings timings_;
    bool quitRequested_ = false;
    World* previousCurrent_ = nullptr;

    struct ServiceHolder {
        virtual ~ServiceHolder() = default;
    };
    template <typename T>
    struct TypedService : ServiceHolder {
        explicit TypedService(World& w) : value(w) {}
        T value;
    };
    std::vector<std::pair<std::type_index, std::unique_ptr<ServiceHolder>>> services_;
};

template <typename T>
T& World::Service() {
    if (T* found = FindService<T>()) {
        return *found;
    }
    auto holder = std::make_unique<TypedService<T>>(*this);
    T& value = holder->value;
    services_.emplace_back(std::type_index(typeid(T)), std::move(holder));
    return value;
}

template <typename T>
T* World::FindService() const {
    for (const auto& [type, holder] : services_) {
        if (type == std::type_index(typeid(T))) {
            return &static_cast<TypedService<T>*>(holder.get())->value;
        }
    }
    return nullptr;
}

template <typename F>
void World::ForEachInHierarchy(bool includeInactive, F&& visit) const {
    // Depth-first, pre-order: the order in which the scene lists its objects.
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        stack.push_back(*it);
    }
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && !go->activeInHierarchy()) {
            continue;
        }
        if (!visit(go)) {
            return;
        }
        const auto& children = go->transform()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back((*it)->gameObject());
        }
    }
}

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachInHierarchy(includeInactive, [&](GameObject* go) {
        found = go->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachInHierarchy(includeInactive, [&](GameObject* go) {
        for (T* t : go->GetComponents<T>()) {
            out.push_back(t);
        }
        return true;
    });
    return out;
}

}  // namespace engine
