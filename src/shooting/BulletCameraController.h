#pragma once
// Stages the bullet camera each time its rig is shown (a sniper bullet in
// bullet time): camera behind and beside the bullet, bullet and camera roll
// in opposite directions, the view widens. Durations are in scaled time, so
// in bullet time the roll takes 2 s and the widening 1 s of real time.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"

namespace reef {

class BulletCameraController : public engine::Component {
public:
    static constexpr float kRollSeconds = 0.02f;
    static constexpr float kWidenSeconds = 0.01f;
    static constexpr float kStartFov = 60.0f;
    static constexpr float kWideFov = 80.0f;

    // Trail played while the rig is shown.
    engine::Ref<engine::ParticleSystem> pas;
    // The bullet model inside the rig.
    engine::Ref<engine::Transform> bulletObj;
    // The rig's camera object.
    engine::Ref<engine::Transform> CameraClone;

    // An endless sideways shake of the rig, for animation events.
    void Move();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<BulletCameraController>& type) {
        type.Field("pas", &BulletCameraController::pas)
            .Field("bulletObj", &BulletCameraController::bulletObj)
            .Field("CameraClone", &BulletCameraController::CameraClone);
    }

private:
    void ShakeTo(float x);
    void KillTweens();
};

}  // namespace reef
