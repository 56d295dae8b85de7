#pragma once
// How the game controller and the keyboard play a battle, beside the finger:
// the right stick (or the arrow keys, or WASD) turns the view, the left
// trigger raises and zooms, the right trigger (or Space) fires on release.
// They count only while the battle screen is on top: over a pop-up the same
// keys and stick move the interface's focus instead. The stick's dead zone
// and speed are the settings `padDeadZone` and `padLookSpeed`.

#include <glm/glm.hpp>

#include "engine/core/World.h"

namespace reef::pad_controls {

// Share of a trigger's travel that presses it, and below which it has let go again.
inline constexpr float kTriggerPress = 0.5f;
inline constexpr float kTriggerLetGo = 0.3f;
// Pixels per second of finger speed a stick pushed all the way stands for, at padLookSpeed 1.
inline constexpr float kStickPixelsPerSecond = 600.0f;
// A stick leaning this far is at its rim: the view's edge push applies, as to a finger in the
// outer fifth of the screen.
inline constexpr float kStickRim = 0.9f;
// The settings keys.
inline constexpr const char* kDeadZoneKey = "padDeadZone";
inline constexpr const char* kLookSpeedKey = "padLookSpeed";
inline constexpr float kDefaultDeadZone = 0.15f;
inline constexpr float kDefaultLookSpeed = 1.0f;
// What the settings may ask for; values outside are clamped (and logged once).
inline constexpr float kMinDeadZone = 0.0f;
inline constexpr float kMaxDeadZone = 0.6f;
inline constexpr float kMinLookSpeed = 0.25f;
inline constexpr float kMaxLookSpeed = 3.0f;

// Whether the keys and the pad steer the battle now (nothing above the battle screen).
bool SteerTheBattle(engine::World& world);
float DeadZone(engine::World& world);
float LookSpeed(engine::World& world);
// Logs a dead zone or speed setting that is not a number or out of bounds.
void ReportSettings(engine::World& world);
// The turn the player asks for, -1..1 on each axis (y up): the right stick past its dead zone,
// or the arrow keys and WASD at full lean.
glm::vec2 LookInput(engine::World& world);

}  // namespace reef::pad_controls
