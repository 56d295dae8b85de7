/*
 * Turns finger drags or stick lean into view rotation: yaw on this object's transform, pitch on
 * the separate arms object. Input becomes a smoothed speed in pixels per second, which is
 * multiplied by frame time and a degrees-per-pixel factor and held within limits. The two speeds
 * are the state shared between the steps, so they are computed before turning. The same component
 * plays the closing tilt, and takes tuning values as text, keeping the old value when the text
 * does not parse.
 */
#include "src/shooting/CameraControl.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "src/core/DevKeys.h"
#include "src/save/SaveData.h"
#include "src/shooting/PadControls.h"
#include "src/shooting/ShootingLinks.h"

namespace reef {

namespace {

// End pose for GameExit: pitch in degrees, then the gun camera's local z. Both tweens use the one
// duration, so they finish together.
constexpr float kTiltPitch = -58.0f;
constexpr float kTiltCameraZ = 2.0f;
constexpr float kTiltSeconds = 1.0f;

}  // namespace

// Accepts one finite number with spaces or tabs around it: " 12 " gives 12, while "12px", "inf"
// and blank text fail. `out` is written only on success.
bool ParseNumber(const std::string& text, float& out) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') {
        ++begin;
    }
    if (*begin == '\0') {
        return false;
    }
    char* end = nullptr;
    // strtof reports a range error through errno but does not clear an old one.
    errno = 0;
    const float value = std::strtof(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(value)) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    if (*end != '\0') {
        return false;
    }
    out = value;
    return true;
}

float CameraControl::ClampAngle(float angle) {
    // Makes angles signed so they can be compared with limits such as -25: 350 becomes -10, and
    // 180 stays 180. It wraps once, so it expects input below 360.
    return angle > 180 ? angle - 360 : angle;
}

bool CameraControl::InMoveZone(float x, bool& left) const {
    float width = static_cast<float>(world().screen().width);
    if (engine::Camera* main = engine::Camera::main(world())) {
        // The main camera's target width takes precedence over the screen width when there is such
        // a camera.
        width = static_cast<float>(main->targetPixels().x);
    }
    if (width <= 0) {
        left = false;
        return false;
    }
    // `left` means something only when the result is true; in the middle strip it is false as
    // well.
    left = x / width <= kLeftZone;
    return left || x / width >= kRightZone;
}

void CameraControl::Start() {
    // The four limits and rotSpeedScalar are overwritten here, whatever they held before;
    // recoverTime is left alone.
    minYValue = -45;
    maxYValue = 45;
    M_GunCamear = transform()->Find("Arms/GunCamera");
    if (!M_GunCamear) {
        engine::log::Warning(
            "CameraControl on {}: no child \"Arms/GunCamera\"; the death tilt only turns the view", path());
    }
    minXValue = -25;
    maxXValue = 25;
    rotSpeedScalar = 0.1f;
    pad_controls::ReportSettings(world());
    if (const auto* env = world().FindService<engine::Environment>()) {
        const double wanted = env->settings.GetDouble("lookSensitivity", kDefaultLookSensitivity);
        // The comparison already fails for NaN, so isfinite is there to reject infinity.
        if (wanted > 0 && std::isfinite(wanted)) {
            lookSensitivity = static_cast<float>(wanted);
        } else {
            engine::log::Warning(
                "CameraControl on {}: setting lookSensitivity {} is not a positive number; using {}", path(),
                wanted, kDefaultLookSensitivity);
        }
    }
}

float CameraControl::DegreesPerPixel() const {
    float zoom = 1.0f;
    if (engine::Transform* gunCamera = M_GunCamear.get()) {
        if (const auto* camera = gunCamera->gameObject()->GetComponent<engine::Camera>()) {
            // A narrower view turns more slowly: at half the resting field of view the factor is
            // 0.5, and the same drag turns half as far. The clamp keeps extreme values from
            // freezing or racing the view.
            zoom = std::clamp(camera->fieldOfView / kRestingFov, 0.05f, 2.0f);
        }
    }
    // The player's own choice from the settings panel, read each frame so a change takes at once.
    const auto player = static_cast<float>(SaveData::Instance().LookSensitivity());
    return rotSpeedScalar * lookSensitivity * player * zoom;
}

void CameraControl::Update() {
    if (DevKeysEnabled(world()) && world().input().GetKeyDown("g")) {
        GameExit({});
    }
    GameManager* gm = FindGameManager(world(), gameManager_);
    // With no game manager the view stays free to move. While blocked, the speeds keep their last
    // values, and UpdateSpeeds refreshes them before Turn reads them again.
    if (gm != nullptr && gm->CantMoveScreen) {
        return;
    }
    UpdateSpeeds();
    Turn();
    LimitYaw();
}

void CameraControl::UpdateSpeeds() {
    const engine::Input& input = world().input();
    // The stick and the keys steer only with the battle screen on top, and never against a finger.
    const glm::vec2 look = !input.GetMouseButton(0) && pad_controls::SteerTheBattle(world())
                               ? pad_controls::LookInput(world())
                               : glm::vec2(0.0f);
    if (!input.GetMouseButton(0) && look == glm::vec2(0.0f)) {
        // No coasting: the view stops the moment the finger lifts or the stick is let go.
        currentXSpeed = 0;
        currentYSpeed = 0;
        return;
    }
    const float dt = static_cast<float>(time().deltaTime);
    if (dt <= 0) {
        // Paused: a finger speed would be a division by zero.
        return;
    }
    glm::vec2 speed;
    bool left = false;
    bool atEdge = false;
    if (input.GetMouseButton(0)) {
        const engine::Touch touch = input.GetTouch(0);
        speed = touch.deltaPosition / dt;
        atEdge = InMoveZone(touch.position.x, left);
    } else {
        // A stick stands for a finger moving at its lean; at its rim it pushes as the screen's edge does.
        speed = look * pad_controls::kStickPixelsPerSecond * pad_controls::LookSpeed(world());
        atEdge = std::fabs(look.x) >= pad_controls::kStickRim;
        left = look.x < 0;
    }
    // Closes part of the gap to the wanted speed: at a recoverTime of 10 and a 0.02 s frame, 0.2
    // of it. The cap of 1 stops a long frame from overshooting.
    const float blend = std::clamp(dt * recoverTime, 0.0f, 1.0f);
    currentXSpeed += (speed.x - currentXSpeed) * blend;
    currentYSpeed += (speed.y - currentYSpeed) * blend;
    if (atEdge) {
        if (left) {
            // The cap limits only the push: a fast drag may already exceed it and is not slowed,
            // and the last step may pass it slightly.
            if (currentXSpeed > -kEdgePushCap) {
                currentXSpeed += -kEdgePush * dt;
            }
        } else if (currentXSpeed < kEdgePushCap) {
            currentXSpeed += kEdgePush * dt;
        }
    }
}

void CameraControl::Turn() {
    engine::GameObject* armsObject = arms.get();
    if (armsObject == nullptr) {
        return;
    }
    engine::Transform* armsT = armsObject->transform();
    // Checked before turning, so a turn may overrun the pitch limit for one frame and is pulled
    // back on the next.
    const float p = ClampAngle(armsT->localEulerAngles().x);
    if (p > maxXValue || p < minXValue) {
        // Pulled back just inside the limit; the view does not turn this frame.
        if (p > maxXValue) {
            armsT->SetLocalEulerAngles(glm::vec3(maxXValue - kLimitInset, 0, 0));
        }
        // Reads the angle again because the line above may just have changed it.
        if (ClampAngle(armsT->localEulerAngles().x) < minXValue) {
            armsT->SetLocalEulerAngles(glm::vec3(minXValue + kLimitInset, 0, 0));
        }
        return;
    }
    const float dt = static_cast<float>(time().deltaTime);
    const float perPixel = DegreesPerPixel();
    // The negative axis makes a positive Y speed lower the pitch angle.
    armsT->Rotate(glm::vec3(-1, 0, 0) * (perPixel * dt * currentYSpeed), engine::Space::Self);
    // Writing the angle back with zero yaw and roll keeps the arms on the pitch axis alone.
    armsT->SetLocalEulerAngles(glm::vec3(ClampAngle(armsT->localEulerAngles().x), 0, 0));
    engine::Transform* self = transform();
    self->SetLocalEulerAngles(glm::vec3(0, ClampAngle(self->localEulerAngles().y), 0));
    self->Rotate(glm::vec3(0, 1, 0) * (perPixel * dt * currentXSpeed), engine::Space::Self);
}

// Runs after Turn, which adds yaw unchecked, so yaw is corrected within the same frame. The inset
// puts it just inside the limit.
void CameraControl::LimitYaw() {
    engine::Transform* self = transform();
    if (ClampAngle(self->localEulerAngles().y) > maxYValue) {
        self->SetLocalEulerAngles(glm::vec3(0, maxYValue - kLimitInset, 0));
    }
    if (ClampAngle(self->localEulerAngles().y) < minYValue) {
        self->SetLocalEulerAngles(glm::vec3(0, minYValue + kLimitInset, 0));
    }
}

void CameraControl::GameExit(std::function<void()> action) {
    auto& tweens = world().Service<engine::Tweens>();
    // Holds its own copy of the action, since the tween ends long after this call returns. An
    // empty action is allowed. It is attached to just one tween, so it runs once.
    auto finish = [action] {
        if (action) {
            action();
        }
    };
    engine::Tween tilt = tweens.LocalRotate(transform(), glm::vec3(kTiltPitch, 0, 0), kTiltSeconds)
                             .SetEase(engine::Ease::OutSine);
    engine::Transform* gunCamera = M_GunCamear.get();
    if (gunCamera == nullptr) {
        // Without the gun camera the tilt alone marks the end.
        tilt.OnComplete(finish);
        return;
    }
    // The Ref lets both callbacks notice that the gun camera was destroyed midway and do nothing
    // harmful.
    engine::Ref<engine::Transform> target = gunCamera;
    tweens
        .To<float>([target] { return target ? target->localPosition().z : 0.0f; },
                   [target](const float& z) {
                       if (engine::Transform* t = target.get()) {
                           glm::vec3 p = t->localPosition();
                           p.z = z;
                           t->SetLocalPosition(p);
                       }
                   },
                   kTiltCameraZ, kTiltSeconds, gunCamera)
        .SetEase(engine::Ease::OutSine)
        .OnComplete(finish);
}

namespace {

void SetFromText(const std::string& text, float& field, const char* what, const std::string& where) {
    // The field itself can be the output because a failed parse leaves it untouched; the warning
    // then prints the value kept.
    if (!ParseNumber(text, field)) {
        engine::log::Warning("CameraControl on {}: {} \"{}\" is not a number; keeping {}", where, what, text,
                             field);
    }
}

}  // namespace

// Zero or a negative number brings the blend in UpdateSpeeds to 0, so the speeds no longer follow
// the finger.
void CameraControl::SetRecoverSpeed(const std::string& text) {
    SetFromText(text, recoverTime, "recoverTime", path());
}
// Limits are not checked against each other. The minimum has to stay below the maximum, or every
// pitch counts as out of range and Turn never gets to rotate.
void CameraControl::SetMaxXValue(const std::string& text) {
    SetFromText(text, maxXValue, "maxXValue", path());
}
void CameraControl::SetMinXValue(const std::string& text) {
    SetFromText(text, minXValue, "minXValue", path());
}
void CameraControl::SetMaxYValue(const std::string& text) {
    SetFromText(text, maxYValue, "maxYValue", path());
}
void CameraControl::SetMinYValue(const std::string& text) {
    SetFromText(text, minYValue, "minYValue", path());
}
// Scales yaw and pitch alike; a negative number reverses both.
void CameraControl::SetMoveScale(const std::string& text) {
    SetFromText(text, rotSpeedScalar, "rotSpeedScalar", path());
}

// lookSensitivity is not listed, since Start takes it from the environment settings.
void CameraControl::Reflect(engine::TypeBuilder<CameraControl>& type) {
    type.Field("mouseLookSpeed", &CameraControl::mouseLookSpeed)
        .Field("Ydown", &CameraControl::Ydown)
        .Field("Yup", &CameraControl::Yup)
        .Field("minXValue", &CameraControl::minXValue)
        .Field("maxXValue", &CameraControl::maxXValue)
        .Field("minYValue", &CameraControl::minYValue)
        .Field("maxYValue", &CameraControl::maxYValue)
        .Field("arms", &CameraControl::arms)
        .Field("rotSpeedScalar", &CameraControl::rotSpeedScalar)
        .Field("recoverTime", &CameraControl::recoverTime)
        .Field("M_GunCamear", &CameraControl::M_GunCamear);
}

}  // namespace reef
