#pragma once
// The world's tweens: makes them, steps them in the tween phase of every frame
// and ends them with their targets. Reach it as world.Service<engine::Tweens>().
//
// Every tween has a target (an object or a component, its owner): once the
// target is destroyed the tween ends silently, and none of its accessors or
// callbacks run again. Tweens made during Update move in the same frame's tween
// phase; tweens made by a tween's callback start in the next frame.
//
//   tweens.Scale(content, glm::vec3(1), 0.2f).SetEase(Ease::OutBack);
//   tweens.To(getFill, setFill, 1.0f, 1.0f, image).OnUpdate([this] { CheckFull(); });

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Object;
class Transform;

class Tweens : public IFrameSystem {
public:
    explicit Tweens(World& world);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // A tween of any value reached through a getter and a setter: float, double,
    // int, glm::vec2/3/4. `duration` is in seconds of the tween's clock (scaled
    // unless set otherwise); `owner` is its target (null: it lives until it ends
    // or is killed, so its accessors must outlive it).
    template <typename T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration,
             Object* owner);

    // --- transforms (the transform is the target) ---
    Tween Move(Transform* target, const glm::vec3& end, float duration);
    Tween LocalMove(Transform* target, const glm::vec3& end, float duration);
    // Rotations take the shortest way to the end orientation; Euler angles in degrees.
    Tween Rotate(Transform* target, const glm::vec3& endEuler, float duration);
    Tween Rotate(Transform* target, const glm::quat& end, float duration);
    Tween LocalRotate(Transform* target, const glm::vec3& endEuler, float duration);
    Tween LocalRotate(Transform* target, const glm::quat& end, float duration);
    Tween Scale(Transform* target, const glm::vec3& end, float duration);
    Tween Scale(Transform* target, float end, float duration);

    // Kills every tween whose target is `target`; for an object, also those on
    // its components. No callbacks. Returns how many were killed.
    int Kill(const Object* target);
    void KillAll();
    // Whether `target` (or, for an object, one of its components) has a live tween.
    bool IsTweening(const Object* target) const;
    // Tweens alive (playing, waiting, paused or kept complete).
    size_t activeCount() const;

    // The ease of a tween that is not given one.
    Ease defaultEase = Ease::OutQuad;

    void RunPhase(World& world) override;

private:
    Tween Add(std::shared_ptr<detail::TweenCore> core, float duration, Object* owner);
    template <typename T>
    Tween Make(std::function<T()> getter, std::function<void(const T&)> setter, const T& end, float duration,
               Object* owner);
    void Sweep();

    World& world_;
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    // Made while the tween phase runs; they join (and first move) next frame.
    std::vector<std::shared_ptr<detail::TweenCore>> added_;
    bool ticking_ = false;
};

template <typename T>
Tween Tweens::Make(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                   float duration, Object* owner) {
    auto core = std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), end);
    return Add(std::move(core), duration, owner);
}

template <typename T>
Tween Tweens::To(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration,
                 Object* owner) {
    static_assert(!std::is_same_v<T, bool>, "a bool cannot be tweened");
    if (!getter || !setter) {
        log::Error("tween To: a getter and a setter are both needed; no tween made");
        return Tween();
    }
    return Make<T>(std::move(getter), std::move(setter), end, duration, owner);
}

}  // namespace engine
