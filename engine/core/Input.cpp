/*
 * Keeps what is held now apart from what changed this frame, for the pointer, mouse buttons, keys
 * and gamepad. BeginFrame clears the per-frame changes, so it must run before the events of that
 * frame are written; run after them, it would wipe their presses and releases. Mouse button 0 is
 * the pointer and has its own flags, while buttons 1 and 2 sit in arrays indexed by button - 1.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

bool Input::GetMouseButton(int button) const {
    if (button == 0) {
        return held_;
    }
    // The range test comes first, so a button number outside 1..2 reads false and never becomes an
    // index.
    return button >= 1 && button <= kOtherButtons && buttonHeld_[static_cast<size_t>(button - 1)];
}

bool Input::GetMouseButtonDown(int button) const {
    if (button == 0) {
        return pressedThisFrame_;
    }
    return button >= 1 && button <= kOtherButtons && buttonDown_[static_cast<size_t>(button - 1)];
}

bool Input::GetMouseButtonUp(int button) const {
    if (button == 0) {
        return releasedThisFrame_;
    }
    return button >= 1 && button <= kOtherButtons && buttonUp_[static_cast<size_t>(button - 1)];
}

float Input::KeyPair(const char* negativeA, const char* negativeB, const char* positiveA,
                     const char* positiveB) const {
    float value = 0;
    // Both keys of one side count once, and opposite sides held together cancel to 0.
    if (GetKey(negativeA) || GetKey(negativeB)) {
        value -= 1;
    }
    if (GetKey(positiveA) || GetKey(positiveB)) {
        value += 1;
    }
    return value;
}

float Input::GetAxis(std::string_view axis) const {
    if (axis == "Mouse X") {
        // Measured from the frame's start, so several moves in one frame add up: from 100 to 130
        // pixels reads 30 * 0.1 = 3.
        return (position_.x - frameStart_.x) * kMouseAxisPerPixel;
    }
    if (axis == "Mouse Y") {
        return (position_.y - frameStart_.y) * kMouseAxisPerPixel;
    }
    if (axis == "Mouse ScrollWheel") {
        return scroll_ * kScrollAxisPerNotch;
    }
    if (axis == "Horizontal") {
        return KeyPair("a", "left", "d", "right");
    }
    if (axis == "Vertical") {
        return KeyPair("s", "down", "w", "up");
    }
    // The insert succeeds only for a new name, so polling a bad axis every frame does not flood
    // the log.
    if (unknownAxes_.insert(std::string(axis)).second) {
        log::Error(
            "input axis \"{}\" is not defined (known: Mouse X, Mouse Y, Mouse ScrollWheel, Horizontal, "
            "Vertical); it reads 0",
            axis);
    }
    return 0;
}

Touch Input::GetTouch(int /*index*/) const {
    Touch t;
    t.position = position_;
    t.deltaPosition = position_ - frameStart_;
    // The order ranks the phases: a press and release within one frame reads as Began, and Moved
    // appears only in frames with neither.
    if (pressedThisFrame_) {
        t.phase = PointerPhase::Began;
    } else if (releasedThisFrame_) {
        t.phase = PointerPhase::Ended;
    } else if (t.deltaPosition != glm::vec2(0.0f)) {
        t.phase = PointerPhase::Moved;
    } else {
        t.phase = PointerPhase::Stationary;
    }
    return t;
}

void Input::BeginFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    // The pointer's present place becomes the base for this frame's movement. Held buttons, held
    // keys and pad axes are not touched and carry over.
    frameStart_ = position_;
    keysDown_.clear();
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    padDown_.fill(false);
    padUp_.fill(false);
    scroll_ = 0;
}

// A fresh Input also has an empty unknownAxes_ and no pads, so a bad axis name is logged again and
// the pad count must be set anew.
void Input::Reset() {
    *this = Input();
}

void Input::PointerDown(glm::vec2 position) {
    position_ = position;
    // Moving the base too keeps the jump to a new touch point from reading as movement.
    frameStart_ = position;
    held_ = true;
    pressedThisFrame_ = true;
}

void Input::PointerMove(glm::vec2 position) {
    position_ = position;
}

void Input::PointerUp(glm::vec2 position) {
    position_ = position;
    held_ = false;
    releasedThisFrame_ = true;
}

void Input::KeyDown(const std::string& key) {
    // A repeated KeyDown for a held key inserts nothing, so key repeat does not count as a new
    // press.
    if (keys_.insert(key).second) {
        keysDown_.insert(key);
    }
}

void Input::KeyUp(const std::string& key) {
    // keysDown_ is left alone, so a key tapped within one frame still shows in GetKeyDown.
    keys_.erase(key);
}

void Input::MouseButtonDown(int button) {
    if (button < 1 || button > kOtherButtons) {
        return;
    }
    auto i = static_cast<size_t>(button - 1);
    // Only a change from released to held records a press; a repeat is ignored.
    if (!buttonHeld_[i]) {
        buttonHeld_[i] = true;
        buttonDown_[i] = true;
    }
}

void Input::MouseButtonUp(int button) {
    if (button < 1 || button > kOtherButtons) {
        return;
    }
    auto i = static_cast<size_t>(button - 1);
    if (buttonHeld_[i]) {
        buttonHeld_[i] = false;
        buttonUp_[i] = true;
    }
}

void Input::Scroll(float notches) {
    scroll_ += notches;
}

void Input::PadButtonDown(GamepadButton button) {
    const size_t i = Index(button);
    if (!padHeld_[i]) {
        padHeld_[i] = true;
        padDown_[i] = true;
    }
}

void Input::PadButtonUp(GamepadButton button) {
    const size_t i = Index(button);
    if (padHeld_[i]) {
        padHeld_[i] = false;
        padUp_[i] = true;
    }
}

void Input::PadAxis(GamepadAxis axis, float value) {
    const auto i = static_cast<size_t>(axis);
    // The self-comparison fails only for NaN, which clamp would let through into padAxes_.
    if (i >= kGamepadAxes || !(value == value)) {
        return;
    }
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    padAxes_[i] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::SetGamepadCount(int count) {
    gamepads_ = std::max(0, count);
    if (gamepads_ == 0) {
        // Going through PadButtonUp gives each held button its release in GetPadButtonUp, which
        // clearing padHeld_ directly would not. Dropping from two pads to one changes only the
        // count.
        for (size_t i = 0; i < kGamepadButtons; ++i) {
            PadButtonUp(static_cast<GamepadButton>(i));
        }
        padAxes_.fill(0.0f);
    }
}

}  // namespace engine
