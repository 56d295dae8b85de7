#pragma once
// Pointer, key and game controller state for the current frame, written by
// the platform driver in the input phase. The mouse stands in for the first
// touch; screen y is measured from the bottom of the screen.

#include <glm/glm.hpp>

#include "engine/core/Gamepad.h"

#include <array>
#include <set>
#include <string>
#include <string_view>

namespace engine {

enum class PointerPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    PointerPhase phase = PointerPhase::Stationary;
};

class Input {
public:
    // Axis units per pixel of pointer movement ("Mouse X", "Mouse Y"), as desktop mouse axes scale them.
    static constexpr float kMouseAxisPerPixel = 0.1f;
    // "Mouse ScrollWheel" units per notch of the wheel (positive away from the player).
    static constexpr float kScrollAxisPerNotch = 0.1f;

    // Pointer (mouse button 0 / first touch).
    glm::vec2 mousePosition() const { return position_; }
    // Buttons: 0 left (the first touch), 1 right, 2 middle; others are never held.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    int touchCount() const { return held_ || releasedThisFrame_ ? 1 : 0; }
    Touch GetTouch(int index) const;

    bool GetKey(const std::string& key) const { return keys_.count(key) != 0; }
    const std::set<std::string>& heldKeys() const { return keys_; }
    bool GetKeyDown(const std::string& key) const { return keysDown_.count(key) != 0; }

    // This frame's value of a named axis: "Mouse X" and "Mouse Y" (pointer movement, y up),
    // "Mouse ScrollWheel" (wheel turned this frame), "Horizontal" (a/left -1, d/right +1) and
    // "Vertical" (s/down -1, w/up +1). An unknown name reads 0 and is logged once.
    float GetAxis(std::string_view axis) const;

    // The game controller: every pad plugged in reads as one (a button is held while any pad
    // holds it). Raw values; the game applies its own dead zone (StickPastDeadZone).
    bool gamepadConnected() const { return gamepads_ > 0; }
    int gamepadCount() const { return gamepads_; }
    bool GetPadButton(GamepadButton button) const { return padHeld_[Index(button)]; }
    bool GetPadButtonDown(GamepadButton button) const { return padDown_[Index(button)]; }
    bool GetPadButtonUp(GamepadButton button) const { return padUp_[Index(button)]; }
    float GetPadAxis(GamepadAxis axis) const { return padAxes_[static_cast<size_t>(axis)]; }
    glm::vec2 leftStick() const { return {GetPadAxis(GamepadAxis::LeftX), GetPadAxis(GamepadAxis::LeftY)}; }
    glm::vec2 rightStick() const {
        return {GetPadAxis(GamepadAxis::RightX), GetPadAxis(GamepadAxis::RightY)};
    }

    // Written by the platform driver.
    void BeginFrame();
    // Everything let go and at rest, the pointer at the origin, with no press or release to see.
    void Reset();
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    // Buttons 1 and 2; button 0 is the pointer's PointerDown/PointerUp.
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    // Wheel notches turned (fractions from smooth wheels and touchpads); summed over the frame.
    void Scroll(float notches);
    void PadButtonDown(GamepadButton button);
    void PadButtonUp(GamepadButton button);
    // Sticks -1..1 (y up), triggers 0..1; values outside are clamped.
    void PadAxis(GamepadAxis axis, float value);
    // How many pads are plugged in; with none, every pad button lets go and the axes rest.
    void SetGamepadCount(int count);

private:
    static constexpr int kOtherButtons = 2;  // right and middle
    float KeyPair(const char* negativeA, const char* negativeB, const char* positiveA,
                  const char* positiveB) const;

    glm::vec2 position_{0.0f};
    glm::vec2 frameStart_{0.0f};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    std::set<std::string> keys_;
    std::set<std::string> keysDown_;
    std::array<bool, kOtherButtons> buttonHeld_{};
    std::array<bool, kOtherButtons> buttonDown_{};
    std::array<bool, kOtherButtons> buttonUp_{};
    static size_t Index(GamepadButton b) { return static_cast<size_t>(b) % kGamepadButtons; }
    float scroll_ = 0;  // notches this frame
    int gamepads_ = 0;
    std::array<bool, kGamepadButtons> padHeld_{};
    std::array<bool, kGamepadButtons> padDown_{};
    std::array<bool, kGamepadButtons> padUp_{};
    std::array<float, kGamepadAxes> padAxes_{};
    mutable std::set<std::string, std::less<>> unknownAxes_;  // reported once each
};

struct Screen {
    int width = 1280;
    int height = 720;
};

}  // namespace engine
