#pragma once
// The folders the game reads and writes: the resources folder (assets/), its
// streaming-assets folder, and the persistent-data folder for saves.

#include <filesystem>
#include <string>

namespace engine {

struct AppPaths {
    std::filesystem::path assets;
    std::filesystem::path streamingAssets;
    std::filesystem::path persistentData;

    // $XDG_DATA_HOME/reefhunt, else ~/.local/share/reefhunt, else ./reefhunt-data.
    static std::filesystem::path DefaultPersistentData();
    // $REEF_ASSETS, else the folder baked in at build time.
    static std::filesystem::path DefaultAssets(const std::string& builtIn);
    static AppPaths Make(const std::filesystem::path& assets, const std::filesystem::path& persistentData);
};

// Joins a resource-relative path to a root; empty when the path would leave
// the root (".." or an absolute path), so outside input cannot reach other files.
std::filesystem::path JoinInside(const std::filesystem::path& root, const std::string& relative);

}  // namespace engine
