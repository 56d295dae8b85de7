/*
 * Reads the accessibility switches from the environment's settings, reports badly typed ones and
 * stores changes; without an environment the switches read as off.
 */
#include "src/core/AccessOptions.h"

#include "engine/io/Environment.h"
#include "engine/io/Settings.h"

namespace reef::access_options {

namespace {

// Looks at the JSON value directly because GetBool would log a bad value on every frame. The type
// is tested before get<bool>(), which throws on anything but a boolean: the string "true"
// therefore counts as off.
bool Flag(engine::World& world, const char* key) {
    const auto* env = world.FindService<engine::Environment>();
    if (env == nullptr) {
        return false;
    }
    const nlohmann::json& values = env->settings.values();
    const auto it = values.find(key);
    return it != values.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

bool ToggleAim(engine::World& world) {
    return Flag(world, kToggleAimKey);
}

bool ColourSafe(engine::World& world) {
    return Flag(world, kColourSafeKey);
}

bool Captions(engine::World& world) {
    return Flag(world, kCaptionsKey);
}

void ReportAccessOptions(engine::World& world) {
    const auto* env = world.FindService<engine::Environment>();
    if (env == nullptr) {
        return;
    }
    for (const char* key : {kToggleAimKey, kColourSafeKey, kCaptionsKey}) {
        // GetBool logs a value that is not true or false, with the key and what was found.
        env->settings.GetBool(key, false);
    }
}

void StoreSetting(engine::World& world, const std::string& key, const nlohmann::json& value) {
    // The live settings change first, so the next read sees the new value without reloading the
    // file.
    auto& env = world.Service<engine::Environment>();
    env.settings.Set(key, value);
    engine::StoreSettingInFile(env.userSettingsFile(), key, value);
}

}  // namespace reef::access_options
