#pragma once
// Tracks whether the player is holding the gun up: a finger pressing the play
// area (a press that starts over the interface, a button, does not count), or
// a game controller's trigger, or Space. The weapon reads `istouch` every
// frame to decide whether to aim, and fires when the finger lifts or the
// right trigger (Space) lets go; the left trigger alone raises and zooms, and
// letting it go without the right trigger lowers the gun without a shot.
// With the toggle-to-aim option the gun stays up after a click (or a tap of
// Space or a trigger) and the next one fires: a click on the play area, or a
// right trigger or Space let go, fires; the left trigger tapped again lowers.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace reef {

class GUNController : public engine::Component {
public:
    // The live controller of the scene; empty once it is gone.
    static inline engine::Ref<GUNController> Instance;

    engine::Ref<engine::GameObject> battlePanel;  // not read
    // The finger's press, or the pad's, held: the gun is up.
    bool istouch = false;

    // For interface events: a press that should (or should not) count as on the play area.
    void touchnull() {
        pointerHeld_ = true;
        istouch = true;
    }
    void getout() {
        pointerHeld_ = false;
        istouch = padHeld_ || latched_;
    }
    // The player called the shot off: the gun comes down until the next press.
    void Cancel();

    // Whether the gun is held up by the finger (and not only by the pad or the keys).
    bool aimByPointer() const { return pointerHeld_; }
    // This frame: the right trigger or Space was pressed / let go while the gun was held up by
    // them (a release fires), or the left trigger was let go alone (lowers, fires nothing).
    bool triggerPressed() const { return triggerPressed_; }
    bool triggerReleased() const { return triggerReleased_; }
    bool aimDropped() const { return aimDropped_; }
    // Whether the finger's release of this frame fires: always without toggle-to-aim; with it
    // only a click on the play area that began with the gun already up (the first one raises).
    bool pointerReleaseFires() const { return !toggleAim_ || (pressOnPlayArea_ && pressStartedUp_); }
    // With toggle-to-aim: the gun is up between the click that raised it and the one that fires,
    // or it came down this frame by a call-off (whichever of Esc's listeners runs first).
    bool keptUp() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<GUNController>& type);

private:
    void UpdatePointer();
    void UpdatePad();

    bool pointerHeld_ = false;
    bool padHeld_ = false;
    bool leftTrigger_ = false;
    bool padRightTrigger_ = false;
    // The pad's right trigger or Space.
    bool rightTrigger_ = false;
    bool triggerPressed_ = false;
    bool triggerReleased_ = false;
    bool aimDropped_ = false;
    // Toggle-to-aim: the option this frame, the gun held up, and the presses' starts.
    bool toggleAim_ = false;
    bool latched_ = false;
    bool pressOnPlayArea_ = false;
    bool pressStartedUp_ = false;
    bool rightStartedUp_ = false;
    uint64_t calledOffFrame_ = UINT64_MAX;
};

}  // namespace reef
