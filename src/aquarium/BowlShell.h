#pragma once
// The collect shell on the bowl's floor: its lid follows the shell's animator
// (the bowl sets "isopen" once half the cap is waiting), easing open on its
// hinge to show the pearl inside, and closing again once collected.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace reef {

class BowlShell : public engine::Component {
public:
    // Degrees the lid tilts back on its hinge when open, and how fast it gets there (per second).
    float openAngle = 55.0f;
    float degreesPerSecond = 120.0f;

    engine::Ref<engine::Animator> anima;
    engine::Ref<engine::Transform> lid;
    engine::Ref<engine::GameObject> pearl;  // shown while open

    bool open() const;
    float angle() const { return angle_; }

    void Update() override;

    static void Reflect(engine::TypeBuilder<BowlShell>& type);

private:
    float angle_ = 0;
};

}  // namespace reef
