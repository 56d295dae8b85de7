/*
 * Translates gamepad buttons and axes to and from their script names, and shapes raw stick
 * positions. Both name tables are indexed by enum value, so their order must match the enums in
 * Gamepad.h; lookups by name scan the same tables, which keeps the two directions consistent. The
 * functions keep no state.
 */
#include "engine/core/Gamepad.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The names SDL's controller mappings use, so a script reads like a mapping string.
constexpr std::array<std::string_view, kGamepadButtons> kButtonNames = {"a",
                                                                        "b",
                                                                        "x",
                                                                        "y",
                                                                        "back",
                                                                        "guide",
                                                                        "start",
                                                                        "leftstick",
                                                                        "rightstick",
                                                                        "leftshoulder",
                                                                        "rightshoulder",
                                                                        "dpup",
                                                                        "dpdown",
                                                                        "dpleft",
                                                                        "dpright"};
// A name too many fails to compile, but one too few compiles and leaves an empty entry at the end.
constexpr std::array<std::string_view, kGamepadAxes> kAxisNames = {"leftx",  "lefty",       "rightx",
                                                                   "righty", "lefttrigger", "righttrigger"};

}  // namespace

std::string_view GamepadButtonName(GamepadButton button) {
    const auto i = static_cast<size_t>(button);
    // Count and other values outside the table give an empty view.
    return i < kButtonNames.size() ? kButtonNames[i] : std::string_view{};
}

std::optional<GamepadButton> GamepadButtonNamed(std::string_view name) {
    // The match is exact and case-sensitive: "dpup" is found at index 11, which is DpadUp, while
    // "DpUp" gives nullopt.
    for (size_t i = 0; i < kButtonNames.size(); ++i) {
        if (kButtonNames[i] == name) {
            return static_cast<GamepadButton>(i);
        }
    }
    return std::nullopt;
}

std::string_view GamepadAxisName(GamepadAxis axis) {
    const auto i = static_cast<size_t>(axis);
    return i < kAxisNames.size() ? kAxisNames[i] : std::string_view{};
}

std::optional<GamepadAxis> GamepadAxisNamed(std::string_view name) {
    for (size_t i = 0; i < kAxisNames.size(); ++i) {
        if (kAxisNames[i] == name) {
            return static_cast<GamepadAxis>(i);
        }
    }
    return std::nullopt;
}

glm::vec2 StickPastDeadZone(glm::vec2 raw, float deadZone) {
    // The 0.95 cap keeps the divisor 1 - deadZone well away from zero.
    deadZone = std::clamp(deadZone, 0.0f, 0.95f);
    const float length = glm::length(raw);
    // The negated test also sends a NaN length to rest, and a centred stick with dead zone 0
    // returns here before the division by length.
    if (!(length > deadZone)) {
        return glm::vec2(0.0f);
    }
    // With dead zone 0.2, raw (0.6, 0) gives 0.4 / 0.8 = 0.5, so the result is (0.5, 0). Raw (1,
    // 1), about 1.41 long, is capped to length 1 in the same direction.
    const float stretched = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return raw * (stretched / length);
}

}  // namespace engine
