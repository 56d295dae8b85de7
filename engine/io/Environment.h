#pragma once
// What the running game was started with: its folders and its settings. A
// world service, filled in by the executable (or a test) before the first
// scene loads; components read it through world().Service<Environment>().

#include <filesystem>

#include "engine/io/Paths.h"
#include "engine/io/Settings.h"

namespace engine {

class World;
class Resources;

class Environment {
public:
    explicit Environment(World& world) : world_(world) {}

    AppPaths paths;
    Settings settings;
    // True when the game runs with no window and no sound.
    bool headless = true;

    // The settings the game writes itself (its settings panel's choices), in the data folder.
    std::filesystem::path userSettingsFile() const { return paths.persistentData / "settings.json"; }

    // The resources of the world (null only in tests that set none).
    Resources* resources() const;

private:
    World& world_;
};

}  // namespace engine
