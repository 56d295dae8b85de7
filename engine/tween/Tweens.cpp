/*
 * Makes tweens from a getter, a setter and an end value, and steps them once in each run of the
 * tween phase. Every maker goes through Make to Add, which fills in duration, ease and owner and
 * files the tween. Ending one takes two steps: it is flagged as killed, and Sweep then releases
 * its callbacks and drops it. While ticking_ is set, new tweens wait in added_ and sweeping is put
 * off, so the list being stepped keeps its size and order.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenStep.h"

namespace engine {

namespace {

// A component stands for the object it sits on; a null owner or any other kind of object gives
// null. Add stores the result as ownerObject, which lets a kill aimed at an object reach the
// tweens on its components.
GameObject* ObjectOf(Object* owner) {
    if (auto* go = dynamic_cast<GameObject*>(owner)) {
        return go;
    }
    if (auto* c = dynamic_cast<Component*>(owner)) {
        return c->gameObject();
    }
    return nullptr;
}

// A tween without an owner matches no target, so Kill cannot reach it and KillAll can. One already
// flagged does not match either, so a second Kill before the sweep does not count it again.
bool Targets(const detail::TweenCore& t, const Object* target) {
    if (!t.hasOwner || t.killed) {
        return false;
    }
    const Object* owner = t.owner.get();
    if (owner == nullptr) {
        return false;
    }
    if (owner == target) {
        return true;
    }
    // Killing an object's tweens includes those of its components (its transform's moves).
    return dynamic_cast<const GameObject*>(target) != nullptr && t.ownerObject.get() == target;
}

// Has to run before the accessors are made, since they capture the raw pointer and use it
// unchecked. The makers answer true with an empty handle.
bool Missing(Transform* target, const char* what) {
    if (target == nullptr) {
        log::Error("tween {}: the transform is null; no tween made", what);
        return true;
    }
    return false;
}

}  // namespace

Tweens::Tweens(World& world) : world_(world) {
    world_.AddSystem(FramePhase::Tweens, this);
}

Tweens::~Tweens() {
    // The world was given a raw pointer to this object, so it must be taken back before the
    // members go.
    world_.RemoveSystem(FramePhase::Tweens, this);
    for (auto& t : tweens_) {
        // Handles share the core and can outlive the list, so the flag tells them that the tween
        // has ended.
        t->killed = true;
        t->ReleaseCallbacks();
    }
    for (auto& t : added_) {
        t->killed = true;
        t->ReleaseCallbacks();
    }
}

Tween Tweens::Add(std::shared_ptr<detail::TweenCore> core, float duration, Object* owner) {
    // Written as a negated comparison so that NaN fails too: any comparison with NaN is false, and
    // a plain "duration < 0" would let it through. So -1, NaN and infinity all become 0.
    if (!(duration >= 0) || std::isinf(duration)) {
        log::Error("tween on \"{}\": duration {} is not a finite number of seconds ≥ 0; it ends at once",
                   owner != nullptr && ObjectOf(owner) != nullptr ? ObjectOf(owner)->path() : "(no target)",
                   duration);
        duration = 0;
    }
    core->duration = duration;
    // Read once, here: changing defaultEase later affects only tweens made after that.
    core->ease = defaultEase;
    // hasOwner tells a tween that never had a target from one whose target is gone; the reference
    // alone is null in both cases.
    if (owner != nullptr) {
        core->hasOwner = true;
        core->owner = Ref<Object>(owner);
        core->ownerObject = Ref<GameObject>(ObjectOf(owner));
    }
    (ticking_ ? added_ : tweens_).push_back(core);
    // The list took a copy of the pointer, so this share can be moved into the handle.
    return Tween(std::move(core));
}

Tween Tweens::Move(Transform* target, const glm::vec3& end, float duration) {
    if (Missing(target, "Move")) {
        return Tween();
    }
    // The accessors hold the bare transform pointer, and passing the same transform as owner is
    // what ends the tween with it. Without that last argument they could run on a destroyed
    // transform.
    return Make<glm::vec3>([target] { return target->position(); },
                           [target](const glm::vec3& v) { target->SetPosition(v); }, end, duration, target);
}

Tween Tweens::LocalMove(Transform* target, const glm::vec3& end, float duration) {
    if (Missing(target, "LocalMove")) {
        return Tween();
    }
    return Make<glm::vec3>([target] { return target->localPosition(); },
                           [target](const glm::vec3& v) { target->SetLocalPosition(v); }, end, duration,
                           target);
}

Tween Tweens::Rotate(Transform* target, const glm::vec3& endEuler, float duration) {
    // The null check is left to the quaternion overload, which this call always reaches.
    return Rotate(target, Transform::QuatFromEuler(endEuler), duration);
}

Tween Tweens::Rotate(Transform* target, const glm::quat& end, float duration) {
    if (Missing(target, "Rotate")) {
        return Tween();
    }
    return Make<glm::quat>([target] { return target->rotation(); },
                           [target](const glm::quat& q) { target->SetRotation(q); }, end, duration, target);
}

Tween Tweens::LocalRotate(Transform* target, const glm::vec3& endEuler, float duration) {
    return LocalRotate(target, Transform::QuatFromEuler(endEuler), duration);
}

Tween Tweens::LocalRotate(Transform* target, const glm::quat& end, float duration) {
    if (Missing(target, "LocalRotate")) {
        return Tween();
    }
    return Make<glm::quat>([target] { return target->localRotation(); },
                           [target](const glm::quat& q) { target->SetLocalRotation(q); }, end, duration,
                           target);
}

Tween Tweens::Scale(Transform* target, const glm::vec3& end, float duration) {
    if (Missing(target, "Scale")) {
        return Tween();
    }
    return Make<glm::vec3>([target] { return target->localScale(); },
                           [target](const glm::vec3& v) { target->SetLocalScale(v); }, end, duration, target);
}

Tween Tweens::Scale(Transform* target, float end, float duration) {
    return Scale(target, glm::vec3(end), duration);
}

int Tweens::Kill(const Object* target) {
    if (target == nullptr) {
        return 0;
    }
    int killed = 0;
    // Both lists are searched, because a tween made by a callback in this phase is still in
    // added_.
    for (auto* list : {&tweens_, &added_}) {
        for (auto& t : *list) {
            if (Targets(*t, target)) {
                t->killed = true;
                ++killed;
            }
        }
    }
    // Inside the phase the flag has to do: RunPhase skips flagged tweens and sweeps after its
    // loop.
    if (!ticking_) {
        Sweep();
    }
    return killed;
}

void Tweens::KillAll() {
    for (auto* list : {&tweens_, &added_}) {
        for (auto& t : *list) {
            t->killed = true;
        }
    }
    if (!ticking_) {
        Sweep();
    }
}

bool Tweens::IsTweening(const Object* target) const {
    if (target == nullptr) {
        return false;
    }
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& t : *list) {
            if (Targets(*t, target) && !t->OwnerGone()) {
                return true;
            }
        }
    }
    return false;
}

// Counts one by one instead of adding up the list sizes, since tweens flagged or orphaned after
// the last sweep are still listed.
size_t Tweens::activeCount() const {
    size_t n = 0;
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& t : *list) {
            if (!t->killed && !t->OwnerGone()) {
                ++n;
            }
        }
    }
    return n;
}

void Tweens::RunPhase(World& world) {
    const Time& time = world.time();
    // From here on Kill and KillAll only flag. Erasing during the loop would shift the indices and
    // could free the very tween being stepped.
    ticking_ = true;
    // By index: callbacks may add tweens (to added_) and kill any of them (a flag).
    for (size_t i = 0; i < tweens_.size(); ++i) {
        detail::TweenCore& t = *tweens_[i];
        if (t.killed) {
            continue;
        }
        double seconds = t.time == TweenTime::Unscaled ? time.unscaledDeltaTime : time.deltaTime;
        // An exception must not leave this loop: the remaining tweens would miss the frame, and
        // the reset of ticking_ and the sweep below would be skipped.
        try {
            detail::StepTween(t, seconds);
        } catch (const std::exception& ex) {
            log::Error("{}: its value could not be read or written (\"{}\"); the tween is killed",
                       t.Describe(), ex.what());
            t.killed = true;
        } catch (...) {
            log::Error("{}: its value could not be read or written; the tween is killed", t.Describe());
            t.killed = true;
        }
    }
    ticking_ = false;
    Sweep();
}

void Tweens::Sweep() {
    // Dropping a killed tween also drops its closures, so a callback that holds
    // its own handle does not keep the tween alive for ever.
    auto dead = [](const std::shared_ptr<detail::TweenCore>& t) {
        if (t->killed || t->OwnerGone()) {
            // Set for tweens whose owner is gone as well, so that a handle still held sees them as
            // ended.
            t->killed = true;
            t->ReleaseCallbacks();
            return true;
        }
        return false;
    };
    std::erase_if(tweens_, dead);
    std::erase_if(added_, dead);
    // Survivors join at the end, which keeps the stepping order the order of creation. Outside the
    // phase added_ is empty and this does nothing.
    tweens_.insert(tweens_.end(), added_.begin(), added_.end());
    added_.clear();
}

}  // namespace engine
