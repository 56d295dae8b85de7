#pragma once
// A fish living in the bowl: it wanders between random points of the
// swimming box, races to a food pellet it has claimed and eats it, and, when
// it has just been caught, drops in from the surface with a trail of bubbles.

#include <string>

#include <glm/glm.hpp>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/particles/ParticleSystem.h"
#include "src/data/MyEnemyData.h"

namespace reef {

class foodbasic;

class show_fish : public engine::Component, public engine::IAnimationEventReceiver {
public:
    enum class fish_state { swim_ = 0, runToFood = 1 };

    // Units per second of its swim (a claimed pellet is chased at twice that).
    static constexpr float kSwimSpeed = 2.5f;
    // Per-frame rotation blends towards a wander point and towards food.
    static constexpr float kSwimBlend = 0.04f;
    static constexpr float kFoodBlend = 0.08f;
    // Distances at which a wander point counts as reached and a pellet as eaten.
    static constexpr float kReached = 1.5f;
    static constexpr float kEats = 1.2f;
    static constexpr int kHungerPerMeal = 10;
    // Seconds the bubbles of a drop-in linger after it ends.
    static constexpr double kBubblesLinger = 8.0;

    int id = 0;      // the saved fish's serial
    int fishid = 0;  // its species
    engine::Ref<engine::Transform> movebox;
    glm::vec3 nextv3{0.0f};
    float speed = 1;
    engine::Ref<engine::GameObject> lookatobj;
    engine::Ref<engine::Component> trophy;  // the bowl
    MyEnemyData data;
    engine::Ref<engine::GameObject> touchmodel;  // the food sensor ("touchs")
    engine::Ref<engine::Animator> anm;           // the body's animator
    engine::Ref<engine::ParticleSystem> paopao;  // the drop-in bubbles
    glm::vec2 UIsize{0.0f};
    engine::Ref<foodbasic> food;
    fish_state state = fish_state::swim_;

    // A just-caught fish: it enters at the surface, in bubbles, with a splash.
    void neweaddstart();
    // The drop-in is over (its animation calls this): the fish's own animator goes, the bubbles stop.
    void end();
    // A random point of the swimming box (centre ± 2.5 × the box's scale).
    glm::vec3 RandomPoint();

    void OnAnimationEvent(std::string_view function, float value) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<show_fish>& type);

private:
    void Steer(const glm::vec3& target, float blend, float pace);
    void Eat();
};

}  // namespace reef
