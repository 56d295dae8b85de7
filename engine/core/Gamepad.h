#pragma once
// The game controller as engine::Input keeps it: the buttons and axes of one
// standard pad (the layout SDL's game controller mapping gives every pad), by
// name for scripts and replays. Sticks read -1..1 with y up, triggers 0..1.

#include <array>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr size_t kGamepadButtons = static_cast<size_t>(GamepadButton::Count);
inline constexpr size_t kGamepadAxes = static_cast<size_t>(GamepadAxis::Count);

// "a", "leftshoulder", "dpup" …, and back; nothing for a name no pad has.
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonNamed(std::string_view name);
// "leftx", "righty", "lefttrigger" …, and back.
std::string_view GamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> GamepadAxisNamed(std::string_view name);

// A stick's position with a round dead zone: inside `deadZone` (0..1 of the
// stick's travel) it reads 0; outside, the rest of the travel is stretched
// back to 0..1, so a slow push starts from nothing rather than jumping.
glm::vec2 StickPastDeadZone(glm::vec2 raw, float deadZone);

}  // namespace engine
