#pragma once
// The aim camera on the weapon's root: dragging a finger turns the view (yaw on
// this transform, pitch on the child `arms`) within limits, a finger resting
// at a side edge keeps turning that way, and the death tilt plays when a
// creature reaches the player.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "src/game/IAimCamera.h"

namespace reef {

class GameManager;

class CameraControl : public engine::Component, public IAimCamera {
public:
    // Pixels per second added each second at a side edge, and the speed it stops at.
    static constexpr float kEdgePush = 75.0f;
    static constexpr float kEdgePushCap = 150.0f;
    // Fractions of the screen width that count as the left and right edge zones.
    static constexpr float kLeftZone = 0.2f;
    static constexpr float kRightZone = 0.8f;
    // How far inside a limit an overshoot is put back, degrees.
    static constexpr float kLimitInset = 0.00001f;
    // The gun camera's resting field of view: the turn rate is set for it.
    static constexpr float kRestingFov = 40.0f;
    // The `lookSensitivity` setting when none is given: with it a desktop mouse turns the
    // view about as far as the pointer moves (at the turn rate alone the view ran 1.8 px
    // ahead of every pixel).
    static constexpr float kDefaultLookSensitivity = 0.6f;

    float mouseLookSpeed = 1;               // not read
    float Ydown = 0, Yup = 0;               // not read
    float minXValue = -25, maxXValue = 25;  // pitch limits of arms, signed degrees
    float minYValue = -45, maxYValue = 45;  // yaw limits, signed degrees
    glm::vec2 rotation{0.0f};               // not read
    engine::Ref<engine::GameObject> arms;
    float rotSpeedScalar = 0.1f;  // degrees per pixel of finger speed
    float recoverTime = 5;        // smoothing rate of the speeds, per second
    float currentXSpeed = 0;      // pixels per second, drives yaw
    float currentYSpeed = 0;      // pixels per second, drives pitch
    engine::Ref<engine::Transform> M_GunCamear;
    // The player's multiplier on the turn rate (setting "lookSensitivity"), read when first enabled.
    float lookSensitivity = kDefaultLookSensitivity;

    // Degrees the view turns per pixel of finger movement now: the turn rate, the desktop
    // calibration (lookSensitivity), the player's aim sensitivity (the save's SensitivityVolume),
    // and the zoom (a zoomed-in view turns as much slower as it magnifies, so
    // the picture keeps up with the pointer while aiming).
    float DegreesPerPixel() const;

    // angle - 360 above 180: Euler angles read back in [0, 360) become signed.
    static float ClampAngle(float angle);
    // Whether screen x is in an edge zone; `left` tells which.
    bool InMoveZone(float x, bool& left) const;

    // --- IAimCamera ---
    void GameExit(std::function<void()> action) override;
    void SetAimEnabled(bool enabled) override { SetEnabled(enabled); }
    void SetRecoverSpeed(const std::string& text) override;
    void SetMaxXValue(const std::string& text) override;
    void SetMinXValue(const std::string& text) override;
    void SetMaxYValue(const std::string& text) override;
    void SetMinYValue(const std::string& text) override;
    void SetMoveScale(const std::string& text) override;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<CameraControl>& type);

private:
    void UpdateSpeeds();
    void Turn();
    void LimitYaw();
    engine::Ref<GameManager> gameManager_;
};

// Reads a whole text as a number (surrounding blanks allowed); false for
// anything else, leaving `out` as it was.
bool ParseNumber(const std::string& text, float& out);

}  // namespace reef
