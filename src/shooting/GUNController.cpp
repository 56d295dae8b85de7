#include "src/shooting/GUNController.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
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

void GUNController::Cancel() {
    pointerHeld_ = false;
    padHeld_ = false;
    istouch = false;
}

void GUNController::Update() {
    const engine::Input& input = world().input();
    const bool began = input.touchCount() > 0 && input.GetTouch(0).phase == engine::PointerPhase::Began;
    const bool ended = input.touchCount() > 0 && input.GetTouch(0).phase == engine::PointerPhase::Ended;
    if (input.GetMouseButtonDown(0) || began) {
        // No interface in the world (headless tests) means nothing covers the play area.
        engine::UiSystem* ui = world().FindService<engine::UiSystem>();
        if (ui == nullptr || !ui->IsPointerOverGameObject()) {
            pointerHeld_ = true;
        }
    }
    if (input.GetMouseButtonUp(0) || ended) {
        pointerHeld_ = false;
    }
    UpdatePad();
    istouch = pointerHeld_ || padHeld_;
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
        // A pop-up is over the battle: the triggers are not the gun's.
        padHeld_ = false;
        return;
    }
    const bool leftDown = leftTrigger_ && !wasLeft;
    const bool rightDown = rightTrigger_ && !wasRight;
    triggerPressed_ = rightDown;
    if (leftDown || rightDown) {
        padHeld_ = true;
    }
    if (padHeld_ && wasRight && !rightTrigger_) {
        triggerReleased_ = true;
    } else if (padHeld_ && wasLeft && !leftTrigger_ && !rightTrigger_) {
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
