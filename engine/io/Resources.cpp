/*
 * Finds resources under a list of roots and caches what is built from them. LoadPrefab and
 * LoadSceneDocument go through LoadJson, which takes its text from LoadText, which finds the file
 * with Locate. Failures are logged and not cached, so the next request tries again.
 */
#include "engine/io/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/JsonReader.h"
#include "engine/io/Paths.h"

namespace engine {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    // An empty file sets failbit on out, yet str() still returns an empty string, distinct from
    // nothing.
    out << in.rdbuf();
    return out.str();
}

Resources::Resources(World& world, std::vector<fs::path> roots) : world_(world), roots_(std::move(roots)) {
    // root() and LoadText use roots_.front(), so the list must not be empty.
    if (roots_.empty()) {
        roots_.push_back(fs::current_path());
    }
}

fs::path Resources::Locate(std::string_view path) const {
    for (const fs::path& root : roots_) {
        fs::path base = JoinInside(root, std::string(path));
        // The refusal depends on the path alone, so trying the other roots would not help.
        if (base.empty()) {
            log::Error("resource path \"{}\" leaves the resources folder; refused", path);
            return {};
        }
        std::error_code ec;
        if (fs::is_regular_file(base, ec)) {
            return base;
        }
        // Extensions are appended, not swapped, and earlier ones win: "x.json" hides "x.csv". Any
        // match in one root beats an exact name in the next.
        for (const char* ext : {".json", ".csv", ".txt", ".wav", ".ogg", ".png", ".jpg", ".ttf"}) {
            fs::path candidate = base;
            candidate += ext;
            if (fs::is_regular_file(candidate, ec)) {
                return candidate;
            }
        }
    }
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    fs::path file = Locate(path);
    if (file.empty()) {
        log::Error("resource \"{}\" not found under {}", path, roots_.front().string());
        return std::nullopt;
    }
    std::string text;
    std::string error;
    if (!ReadFileBounded(file, kMaxResourceBytes, text, error)) {
        log::Error("resource \"{}\": {}", path, error);
        return std::nullopt;
    }
    return text;
}

std::shared_ptr<const Json> Resources::LoadJson(std::string_view path) {
    // Keyed by the path as asked for, so "x" and "x.json" are cached separately.
    if (auto it = json_.find(path); it != json_.end()) {
        return it->second;
    }
    auto text = LoadText(path);
    if (!text) {
        return nullptr;
    }
    JsonError error;
    std::optional<Json> parsed =
        ParseJsonBounded<Json>(*text, Locate(path).string(), JsonLimits::Document(), error);
    if (!parsed) {
        log::Error("resource \"{}\" is refused: {}", path, error.message);
        return nullptr;
    }
    auto doc = std::make_shared<const Json>(std::move(*parsed));
    json_.emplace(std::string(path), doc);
    return doc;
}

GameObject* Resources::LoadPrefab(std::string_view path) {
    if (auto it = prefabs_.find(path); it != prefabs_.end() && it->second) {
        return it->second.get();
    }
    auto doc = LoadJson(path);
    if (!doc) {
        return nullptr;
    }
    GameObject* asset = world_.CreateAsset(doc, std::string(path));
    // Assigned, not emplaced, so an entry whose Ref failed the test above is replaced.
    if (asset != nullptr) {
        prefabs_[std::string(path)] = Ref<GameObject>(asset);
    }
    return asset;
}

std::shared_ptr<const Json> Resources::LoadSceneDocument(std::string_view sceneName) {
    return LoadJson("Scenes/" + std::string(sceneName));
}

}  // namespace engine
