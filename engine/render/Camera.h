#pragma once
// A view into the scene: projection, what it clears to, which layers it sees,
// where on the target it draws and in which order. Several cameras draw per
// frame, lowest depth first; a camera with a target texture draws into it.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ActiveSet.h"
#include "engine/core/Component.h"

namespace engine {

template <typename T>
class TypeBuilder;
class World;

enum class CameraClearFlags {
    SolidColor = 0,  // clear to backgroundColor
    Water = 1,       // clear to the fog's water gradient, so distant fog and the background match
    DepthOnly = 2,   // keep colour, clear depth (a gun camera over the scene camera)
    Nothing = 3,
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1};
};

// Listed for the renderer while enabled and active (ActiveSet<Camera>).
class Camera : public ActiveListed<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.05f, 0.25f, 0.35f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    uint32_t cullingMask = 0xffffffffU;  // bit n: layer n is drawn
    float depth = 0;                     // lower draws first
    glm::vec4 rect{0, 0, 1, 1};          // normalised viewport, origin bottom-left
    // Name of a render texture to draw into ("" is the screen), and its size in pixels.
    std::string targetTexture;
    glm::ivec2 targetSize{512, 512};

    // Width / height of what the camera draws into.
    float aspect() const;
    // Size in pixels of what the camera draws into (the screen or its texture).
    glm::ivec2 targetPixels() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 worldToCameraMatrix() const;
    bool SeesLayer(int layer) const;

    // Screen points in pixels of the target, y from the bottom; z of the result is the distance along
    // forward.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // The first enabled camera tagged "MainCamera", or null. Of several, the one the
    // renderer's camera list holds first (see ActiveSet: usually the one enabled first).
    static Camera* main(World& world);

    static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace engine
