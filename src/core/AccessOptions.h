#pragma once
// The options that let more players play: toggle-to-aim (a click raises the gun and
// the next click fires, for hands that cannot hold a button), the colour-blind-safe
// palette, the captions of the sounds that carry meaning. Each is a setting kept in
// the data folder's settings file; read quietly every frame (a bad value counts as
// off), reported once by ReportAccessOptions. The interface scale is the engine's
// (engine::UiSystem::kInterfaceScaleKey).

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace reef::access_options {

inline constexpr const char* kToggleAimKey = "toggleAim";
inline constexpr const char* kColourSafeKey = "colourSafePalette";
inline constexpr const char* kCaptionsKey = "captions";

bool ToggleAim(engine::World& world);
bool ColourSafe(engine::World& world);
bool Captions(engine::World& world);

// Logs each option whose setting is not true or false (it is then off).
void ReportAccessOptions(engine::World& world);

// Keeps a setting for this run and in the data folder's settings file, so it is there at the
// next start.
void StoreSetting(engine::World& world, const std::string& key, const nlohmann::json& value);

}  // namespace reef::access_options
