/*
 * Derives a camera's view and projection from its fields and transform, and converts between
 * world, screen and viewport coordinates. Nothing is cached: matrices and pixel sizes are
 * recomputed on each call, so a changed field or transform takes effect at once. The pixel methods
 * start from the target's size and take the part of it that rect covers. ScreenPointToRay reduces
 * to ViewportPointToRay, which inverts the same matrix product that WorldToScreenPoint applies.
 */
#include "engine/render/Camera.h"

#include "engine/core/ActiveSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/RenderMath.h"

namespace engine {

glm::ivec2 Camera::targetPixels() const {
    if (!targetTexture.empty()) {
        // The field is public and can be set without the clamp in Reflect, so a size below 1 is
        // raised here as well.
        return glm::max(targetSize, glm::ivec2(1));
    }
    const Screen& s = world().screen();
    return {std::max(1, s.width), std::max(1, s.height)};
}

float Camera::aspect() const {
    glm::ivec2 px = targetPixels();
    glm::ivec4 vp = ViewportPixels(rect, px.x, px.y);
    // The viewport's shape counts, not the whole target's: a half-width rect on 1920x1080 gives
    // 960 / 1080, about 0.89. An empty viewport yields 1 instead of a division by zero.
    return vp.w > 0 && vp.z > 0 ? static_cast<float>(vp.z) / static_cast<float>(vp.w) : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const {
    return PerspectiveLH(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    return ViewLH(t->position(), t->forward(), t->up());
}

bool Camera::SeesLayer(int layer) const {
    return LayerInMask(layer, cullingMask);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = projectionMatrix() * worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::ivec2 px = targetPixels();
    glm::ivec4 vp = ViewportPixels(rect, px.x, px.y);
    // Avoids dividing by zero for a point in the camera's own plane. Behind the camera w is
    // negative and x and y come out mirrored, so a caller has to check that the returned z is
    // positive.
    float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return {vp.x + (ndc.x * 0.5f + 0.5f) * static_cast<float>(vp.z),
            vp.y + (ndc.y * 0.5f + 0.5f) * static_cast<float>(vp.w), clip.w};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    glm::mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    glm::vec2 ndc = viewport * 2.0f - 1.0f;
    glm::vec4 nearP = inv * glm::vec4(ndc, -1, 1);
    glm::vec4 farP = inv * glm::vec4(ndc, 1, 1);
    // Unprojected points carry a w other than 1, so each needs its own divide before the
    // subtraction gives a direction.
    glm::vec3 a = glm::vec3(nearP) / nearP.w;
    glm::vec3 b = glm::vec3(farP) / farP.w;
    return {transform()->position(), glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::ivec2 px = targetPixels();
    glm::ivec4 vp = ViewportPixels(rect, px.x, px.y);
    glm::vec2 v{(screen.x - static_cast<float>(vp.x)) / static_cast<float>(std::max(1, vp.z)),
                (screen.y - static_cast<float>(vp.y)) / static_cast<float>(std::max(1, vp.w))};
    return ViewportPointToRay(v);
}

Camera* Camera::main(World& world) {
    // Asked several times a frame (aim, readout, damage numbers): the enabled cameras, not the scene.
    for (Camera* c : world.Service<ActiveSet<Camera>>().items()) {
        if (c->gameObject()->tag() == "MainCamera") {
            return c;
        }
    }
    return nullptr;
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Field("targetTexture", &Camera::targetTexture)
        .Property<glm::vec2>(
            "targetSize", [](const Camera& c) { return glm::vec2(c.targetSize); },
            [](Camera& c, const glm::vec2& v) { c.targetSize = glm::ivec2(glm::max(v, glm::vec2(1))); });
}

}  // namespace engine
