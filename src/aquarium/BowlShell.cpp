/*
 * Turns the lid towards open or closed a little each frame, with the animator's state as the only
 * input, so a change of state halfway simply reverses the movement.
 */
#include "src/aquarium/BowlShell.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace reef {

void BowlShell::Reflect(engine::TypeBuilder<BowlShell>& t) {
    t.Field("openAngle", &BowlShell::openAngle)
        .Field("degreesPerSecond", &BowlShell::degreesPerSecond)
        .Field("anima", &BowlShell::anima)
        .Field("lid", &BowlShell::lid)
        .Field("pearl", &BowlShell::pearl);
}

bool BowlShell::open() const {
    engine::Animator* animator = anima.get();
    return animator != nullptr && animator->GetCurrentAnimatorStateInfo(0).IsName("open");
}

void BowlShell::Update() {
    const float target = open() ? openAngle : 0.0f;
    const float step = degreesPerSecond * static_cast<float>(time().deltaTime);
    // Clamping to the target stops overshoot: 55 degrees at 120 a second take about 0.46 s. A
    // negative openAngle works too.
    angle_ = angle_ < target ? std::min(angle_ + step, target) : std::max(angle_ - step, target);
    if (engine::Transform* hinge = lid.get()) {
        hinge->SetLocalEulerAngles(glm::vec3(angle_, 0.0f, 0.0f));
    }
    if (engine::GameObject* shown = pearl.get()) {
        // The pearl appears past 30% of the way, 16.5 of 55 degrees.
        shown->SetActive(std::abs(angle_) > std::abs(openAngle) * 0.3f);
    }
}

}  // namespace reef
