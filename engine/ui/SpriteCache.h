#pragma once
// Sprites by name, owned for the life of the interface: texture files from the
// resources ("UI/icon_gold"), and shapes drawn on first use: "ui/roundN" (a
// rounded rectangle with corner radius N pixels), "ui/circle" and "ui/white".

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/UiDrawList.h"

namespace engine {

class World;

struct Sprite {
    std::string name;
    const UiImage* image = nullptr;
    glm::vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1 with v0 at the bottom
    glm::vec4 border{0, 0, 0,
                     0};     // left, bottom, right, top in pixels: the part a sliced image keeps unstretched
    glm::vec2 size{0, 0};    // pixels
    bool generated = false;  // a drawn shape rather than a texture file
};

class SpriteCache {
public:
    explicit SpriteCache(World& world) : world_(world) {}

    // The sprite of that name, or null (logged once) when it cannot be made.
    const Sprite* Get(std::string_view name);
    // A texture file as an image (raw images), or null (logged once).
    const UiImage* GetTexture(std::string_view path);

    // Largest texture edge accepted from a file; bigger files are refused.
    static constexpr int kMaxTextureEdge = 4096;

private:
    std::unique_ptr<Sprite> Make(const std::string& name);
    std::unique_ptr<UiImage> LoadImageFile(const std::string& path);

    World& world_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::unique_ptr<UiImage>, std::less<>> images_;
};

}  // namespace engine
