#pragma once
// Tracks whether the player is holding the gun up: a finger pressing the play
// area (a press that starts over the interface, a button, does not count), or
// a game controller's trigger, or Space. The weapon reads `istouch` every
// frame to decide whether to aim, and fires when the finger lifts or the
// right trigger (Space) lets go; the left trigger alone raises and zooms, and
// letting it go without the right trigger lowers the gun without a shot.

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
        istouch = padHeld_;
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

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<GUNController>& type);

private:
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
};

}  // namespace reef
