/*
 * Implements the non-template parts of scene objects and of the component base class. An object
 * settles its own flag or check first, then hands activation and attachment to the World.
 * Component calls reach the World through ownerWorld_ and the object through gameObject_, so they
 * need an attached component; only path() checks for a missing object.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::~GameObject() {
    // Components go first so none outlives the object it points at.
    while (!components_.empty()) {
        // Popping from the back destroys the components in reverse order of the vector.
        components_.pop_back();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // Only the object's own flag changes here; activeInHierarchy_ is a separate flag that this
    // method leaves to the World.
    world_->RefreshActive(this);
}

SceneSlot GameObject::slot() const {
    const GameObject* root = this;
    while (root->transform_->parent() != nullptr) {
        root = root->transform_->parent()->gameObject();
    }
    return root->rootSlot_;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_->parent(); t != nullptr; t = t->parent()) {
        p = t->gameObject()->name_ + "/" + p;
    }
    return p;
}

void GameObject::Attach(std::unique_ptr<Component> component, bool wantsUpdate, bool wantsLateUpdate) {
    if (auto* t = dynamic_cast<Transform*>(component.get())) {
        (void)t;
        log::Error("{} already has a transform; a second one is not added", path());
        return;
    }
    world_->AttachComponent(this, std::move(component), wantsUpdate, wantsLateUpdate);
}

Component::~Component() = default;

const Time& Component::time() const {
    return ownerWorld_->time();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
std::string Component::path() const {
    return gameObject_ != nullptr ? gameObject_->path() : std::string("?");
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || isTransform_) {
        return;
    }
    enabled_ = enabled;
    // The new flag is kept even when no callback may run yet, as on an inactive object.
    if (!gameObject_->activeInHierarchy() || !awoken_) {
        return;
    }
    // onEnableCalled_ keeps the two callbacks paired: enabling needs no outstanding OnEnable,
    // disabling needs one.
    if (enabled && !onEnableCalled_) {
        world().EnableComponent(this);
    } else if (!enabled && onEnableCalled_) {
        world().DisableComponent(this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Only the object's activity is tested, not enabled_, so a disabled component on an active
    // object can still start a routine.
    if (!gameObject_->activeInHierarchy()) {
        log::Error("StartCoroutine on {}: the object is inactive, the routine does not run", path());
        return {};
    }
    return world().routines().Start(std::move(routine), this, life());
}

void Component::StopCoroutine(RoutineHandle handle) {
    world().routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    world().routines().StopOwnedBy(this);
}

}  // namespace engine
