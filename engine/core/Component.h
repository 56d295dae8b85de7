#pragma once
// Base of all behaviour attached to a scene object. The world calls the
// life-cycle operations in this order (see World.h for the rules):
//   Awake      once, when the object is first active in the hierarchy ("at creation")
//   OnEnable   each time the component becomes enabled and active ("each time enabled")
//   Start      once, before its first Update ("when first enabled")
//   Update, LateUpdate   every frame while enabled and active
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  once, when destroyed, if Awake ran
// and, whenever the platform reports them (World::DeliverNotice), while the
// object is active in the hierarchy:
//   OnApplicationFocus, OnApplicationPause, OnApplicationQuit

#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct Time;

class Component : public Object {
public:
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The window gained (true) or lost (false) the focus.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    // The window was hidden or minimised (true), or shown again (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The run is ending, however it ends.
    virtual void OnApplicationQuit() {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    World& world() const { return *ownerWorld_; }
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; it then belongs to this
    // component and dies with it (or when the object is deactivated).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Convenience forwards to the owning object.
    template <typename T>
    T* GetComponent() const;
    const std::string& name() const;
    // "root/child/self" of the owning object, for log lines.
    std::string path() const;

protected:
    Component() = default;

private:
    friend class World;
    friend class GameObject;
    friend class BuildScope;
    GameObject* gameObject_ = nullptr;
    // The object's transform and world, kept here: a frame asks for them thousands of times, and
    // each asking went through the object, one more place in memory per component.
    Transform* transform_ = nullptr;
    World* ownerWorld_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    bool wantsUpdate_ = false;
    bool wantsLateUpdate_ = false;
    bool isTransform_ = false;
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
};

namespace detail {
// Whether T overrides Update / LateUpdate: a component that does not is kept
// off the per-frame lists, so ten thousand transforms cost nothing.
template <typename T>
constexpr bool OverridesUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}
template <typename T>
constexpr bool OverridesLateUpdate() {
    return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
}
}  // namespace detail

}  // namespace engine
