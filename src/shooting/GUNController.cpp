#include "src/shooting/GUNController.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "src/core/AccessOptions.h"
#include "src/shooting/PadControls.h"

namespace reef {

void GUNController::Awake() {
    Instance = this;
}

void GUNController::OnDestroy() {
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void GUNController::OnDisable() {
    // A battle left with the gun up starts the next one lowered.
    Cancel();
}

bool GUNController::keptUp() const {
    return latched_ || calledOffFrame_ == world().time().frameCount;
}

void GUNController::Cancel() {
    if (latched_) {
        calledOffFrame_ = world().time().frameCount;
    }
    pointerHeld_ = false;
    padHeld_ = false;
    latched_ = false;
    istouch = false;
}

void GUNController::Update() {
    toggleAim_ = access_options::ToggleAim(world());
    if (!toggleAim_) {
        latched_ = false;
    }
    UpdatePointer();
    UpdatePad();
    istouch = pointerHeld_ || padHeld_ || latched_;
}

void GUNController::UpdatePointer() {
    const engine::Input& input = world().input();
    const bool began = input.touchCount() > 0 && input.GetTouch(0).phase == engine::PointerPhase::Began;
    const bool ended = input.touchCount() > 0 && input.GetTouch(0).phase == engine::PointerPhase::Ended;
    if (input.GetMouseButtonDown(0) || began) {
        // No interface in the world (headless tests) means nothing covers the play area.
        engine::UiSystem* ui = world().FindService<engine::UiSystem>();
        pressOnPlayArea_ = ui == nullptr || !ui->IsPointerOverGameObject();
        pressStartedUp_ = latched_;
        if (pressOnPlayArea_) {
            pointerHeld_ = true;
        }
    }
    if (input.GetMouseButtonUp(0) || ended) {
        // A click on the play area that was not called off: the first keeps the gun up, the
        // next one (which fires) lets it down. A click on a button leaves the gun as it is.
        if (toggleAim_ && pointerHeld_) {
            latched_ = !pressStartedUp_;
        }
        pointerHeld_ = false;
    }
}

void GUNController::UpdatePad() {
    const engine::Input& input = world().input();
    // A trigger presses past half its travel and lets go below a third, so a finger resting on it
    // does not flicker between the two.
    auto follow = [](bool held, float value) {
        return held ? value >= pad_controls::kTriggerLetGo : value >= pad_controls::kTriggerPress;
    };
    const bool wasLeft = leftTrigger_;
    const bool wasRight = rightTrigger_;
    leftTrigger_ = follow(leftTrigger_, input.GetPadAxis(engine::GamepadAxis::LeftTrigger));
    padRightTrigger_ = follow(padRightTrigger_, input.GetPadAxis(engine::GamepadAxis::RightTrigger));
    rightTrigger_ = padRightTrigger_ || input.GetKey("space");
    triggerPressed_ = triggerReleased_ = aimDropped_ = false;
    if (!pad_controls::SteerTheBattle(world())) {
        // A pop-up is over the battle: the triggers are not the gun's, and a gun kept up comes down.
        padHeld_ = false;
        latched_ = false;
        return;
    }
    const bool leftDown = leftTrigger_ && !wasLeft;
    const bool rightDown = rightTrigger_ && !wasRight;
    triggerPressed_ = rightDown;
    if (rightDown) {
        rightStartedUp_ = latched_;
    }
    if (toggleAim_ && leftDown) {
        // With toggle-to-aim the left trigger tapped raises and zooms, tapped again lowers.
        aimDropped_ = latched_;
        latched_ = !latched_;
    }
    if (leftDown || rightDown) {
        padHeld_ = true;
    }
    if (padHeld_ && wasRight && !rightTrigger_) {
        if (toggleAim_ && !rightStartedUp_) {
            // The first tap of Space or the right trigger raises the gun and keeps it up.
            latched_ = true;
        } else {
            triggerReleased_ = true;
            latched_ = false;
        }
    } else if (!toggleAim_ && padHeld_ && wasLeft && !leftTrigger_ && !rightTrigger_) {
        aimDropped_ = true;
    }
    if (!leftTrigger_ && !rightTrigger_) {
        padHeld_ = false;
    }
}

void GUNController::Reflect(engine::TypeBuilder<GUNController>& type) {
    type.Field("battlePanel", &GUNController::battlePanel).Field("istouch", &GUNController::istouch);
}

}  // namespace reef
