/*
 * Picks the game's folders from environment variables with fallbacks, and joins resource paths to
 * a root, refusing those whose text climbs out.
 */
#include "engine/io/Paths.h"

#include <cstdlib>

namespace engine {

namespace fs = std::filesystem;

fs::path AppPaths::DefaultPersistentData() {
    // An empty variable counts as unset; otherwise it would yield the relative path "reefhunt".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return fs::path(xdg) / "reefhunt";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "reefhunt";
    }
    return fs::current_path() / "reefhunt-data";
}

fs::path AppPaths::DefaultAssets(const std::string& builtIn) {
    if (const char* env = std::getenv("REEF_ASSETS"); env != nullptr && *env != '\0') {
        return fs::path(env);
    }
    return fs::path(builtIn);
}

AppPaths AppPaths::Make(const fs::path& assets, const fs::path& persistentData) {
    AppPaths p;
    p.assets = assets;
    p.streamingAssets = assets / "StreamingAssets";
    p.persistentData = persistentData;
    return p;
}

fs::path JoinInside(const fs::path& root, const std::string& relative) {
    // Normalised first, so "a/../b" becomes "b" and passes, while "a/../../b" becomes "../b" and
    // is refused by the loop below.
    fs::path rel = fs::path(relative).lexically_normal();
    if (rel.empty() || rel.is_absolute() || rel.has_root_name()) {
        return {};
    }
    for (const auto& part : rel) {
        if (part == "..") {
            return {};
        }
    }
    return root / rel;
}

}  // namespace engine
