#pragma once
// Resources by path under the resources folder, the way the game names them:
// "Datas/EnemyData" (a table), "Prefabs/UI/StagePanel" (a template),
// scenes by name ("场景1" is Scenes/场景1.json). Parsed documents and
// templates are cached for the life of the Resources object.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Resources : public IResourceProvider {
public:
    // No shipped text resource comes near this; a bigger one is refused unread.
    static constexpr size_t kMaxResourceBytes = size_t{16} << 20;

    // Roots are searched in order: the shipped assets first, then generated ones
    // (sound clips baked at build time).
    Resources(World& world, std::vector<std::filesystem::path> roots);

    const std::filesystem::path& root() const { return roots_.front(); }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    // The file for a resource path: the path itself, or with an extension
    // (.json, .csv, .txt, .wav, .ogg, .png, .jpg, .ttf) added. Empty when none.
    std::filesystem::path Locate(std::string_view path) const;

    // The text of a resource, or nothing (logged) when it is missing, not a
    // regular file or larger than kMaxResourceBytes.
    std::optional<std::string> LoadText(std::string_view path) const;
    // A parsed JSON resource, or null (logged with file and place) when missing,
    // malformed or past the document limits (JsonLimits::Document).
    std::shared_ptr<const Json> LoadJson(std::string_view path);

    GameObject* LoadPrefab(std::string_view path) override;
    std::shared_ptr<const Json> LoadSceneDocument(std::string_view sceneName) override;
    bool HasPrefab(std::string_view path) const override { return !Locate(path).empty(); }

private:
    World& world_;
    std::vector<std::filesystem::path> roots_;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> json_;
    std::map<std::string, Ref<GameObject>, std::less<>> prefabs_;
};

// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

}  // namespace engine
