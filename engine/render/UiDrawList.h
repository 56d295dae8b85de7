#pragma once
// What the interface hands the renderer each frame: textured, tinted quads in
// screen pixels (y up from the bottom-left), in drawing order, with an
// optional clip rectangle. The interface module fills it; a render backend
// draws it after the 3D view. The null backend ignores it.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A picture kept in memory by its owner (a sprite, a glyph atlas page). The
// backend uploads it again whenever `version` changes.
struct UiImage {
    uint32_t id = 0;  // unique per image for the life of the process
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows from the top
    uint64_t version = 0;
};

struct UiQuad {
    // Bottom-left, bottom-right, top-right, top-left, in screen pixels.
    glm::vec2 corners[4];
    glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    glm::vec4 color{1.0f};
    const UiImage* image = nullptr;  // null: plain colour
    uint32_t renderTexture = 0;      // non-zero: the colour target of a render texture instead of `image`
    bool clipped = false;
    glm::vec4 clip{0.0f};  // x0, y0, x1, y1 in screen pixels, when `clipped`
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
};

// Hands out UiImage ids.
uint32_t NextUiImageId();

}  // namespace engine
