/*
 * Resets the bullet model and its camera to a fixed pose when the rig is enabled, then starts the
 * tweens that roll both and widen the view. Disabling stops the trail and the tweens. A separate
 * shake moves the rig itself from side to side by starting a new tween whenever one ends.
 */
#include "src/shooting/BulletCameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace reef {

namespace {
constexpr float kShakeSeconds = 0.02f;
}

void BulletCameraController::OnEnable() {
    // A rig shown again mid-roll starts over from the zero pose.
    KillTweens();
    if (engine::ParticleSystem* trail = pas.get()) {
        trail->Play();
    }
    auto& tweens = world().Service<engine::Tweens>();
    // Poses and field of view are set before any tween starts, so that the tweens run from these
    // values and not from where the last showing stopped.
    if (engine::Transform* body = bulletObj.get()) {
        body->SetLocalPosition(glm::vec3(0.0f));
        body->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    engine::Transform* eye = CameraClone.get();
    engine::Camera* camera = eye != nullptr ? eye->gameObject()->GetComponent<engine::Camera>() : nullptr;
    if (eye != nullptr) {
        eye->SetLocalEulerAngles(glm::vec3(0.0f, -10.6f, 0.0f));
        eye->SetLocalPosition(glm::vec3(1.0f, 0.0f, -4.0f));
    }
    if (camera != nullptr) {
        camera->fieldOfView = kStartFov;
    }
    if (engine::Transform* body = bulletObj.get()) {
        tweens.LocalRotate(body, glm::vec3(0.0f, 0.0f, 100.0f), kRollSeconds);
    }
    if (eye != nullptr) {
        tweens.LocalRotate(eye, glm::vec3(0.0f, 0.0f, -100.0f), kRollSeconds);
    }
    if (camera != nullptr) {
        // The callbacks hold a Ref and test it on each call, because the tween may outlive the
        // camera. The view goes linearly from 60 to 80 degrees, so it stands at 70 after 0.005
        // scaled seconds.
        engine::Ref<engine::Camera> target(camera);
        tweens
            .To<float>([target] { return target ? target->fieldOfView : kStartFov; },
                       [target](const float& fov) {
                           if (target) {
                               target->fieldOfView = fov;
                           }
                       },
                       kWideFov, kWidenSeconds, camera)
            .SetEase(engine::Ease::Linear);
    }
}

void BulletCameraController::OnDisable() {
    if (engine::ParticleSystem* trail = pas.get()) {
        trail->Stop();
    }
    KillTweens();
}

// Uses FindService and accepts null, so disabling the rig does not depend on the tween service
// being there.
void BulletCameraController::KillTweens() {
    auto* tweens = world().FindService<engine::Tweens>();
    if (tweens == nullptr) {
        return;
    }
    if (engine::Transform* body = bulletObj.get()) {
        tweens->Kill(body);
    }
    if (engine::Transform* eye = CameraClone.get()) {
        // The object too: the field-of-view tween is owned by its camera.
        tweens->Kill(eye->gameObject());
    }
}

void BulletCameraController::Move() {
    ShakeTo(-1.0f);
}

// Each finished move starts the next with the sign turned: -1, 1, -1 and so on. The x value is
// absolute in the parent's space, while y and z are read again at each step.
void BulletCameraController::ShakeTo(float x) {
    glm::vec3 end = transform()->localPosition();
    end.x = x;
    world().Service<engine::Tweens>().LocalMove(transform(), end, kShakeSeconds).OnComplete([this, x] {
        ShakeTo(-x);
    });
}

}  // namespace reef
