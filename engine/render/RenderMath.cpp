/*
 * Turns camera settings and bounds into the matrices, pixel rectangles and size measures that
 * drawing and culling need. The functions hold no state, so they can be called in any order.
 * WorldSphere moves local bounds into world space, and its centre and radius are what
 * SphereInFrustum tests and ScreenShare measures. Depth is +z in front of the camera throughout.
 */
#include "engine/render/RenderMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    aspect = aspect > 1e-6f ? aspect : 1.0f;
    nearPlane = std::max(nearPlane, 1e-4f);
    farPlane = std::max(farPlane, nearPlane * 1.001f);
    float fov = glm::radians(std::clamp(fovYDegrees, 0.01f, 179.0f));
    return glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane);
}

glm::mat4 ViewLH(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    return glm::lookAtLH(position, position + forward, up);
}

bool LayerInMask(int layer, uint32_t mask) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1U) != 0;
}

glm::ivec4 ViewportPixels(const glm::vec4& rect, int targetWidth, int targetHeight) {
    float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f);
    float y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    // Edges are rounded, not the width, so neighbours meet without a gap: at 101 pixels wide,
    // halves split at lround(50.5) = 51 and get 51 and 50 pixels.
    auto px = [](float v, int size) { return static_cast<int>(std::lround(v * static_cast<float>(size))); };
    int ix = px(x0, targetWidth);
    int iy = px(y0, targetHeight);
    return {ix, iy, std::max(0, px(x1, targetWidth) - ix), std::max(0, px(y1, targetHeight) - iy)};
}

bool SphereInFrustum(const glm::mat4& viewProj, const glm::vec3& centre, float radius) {
    // Gribb-Hartmann planes from the rows of the matrix.
    const glm::mat4 m = glm::transpose(viewProj);
    const glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                 m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const glm::vec4& p : planes) {
        float len = glm::length(glm::vec3(p));
        if (len < 1e-8f) {
            continue;
        }
        // Signed distance from a plane whose positive side is inside. Only a sphere wholly behind
        // one plane is rejected, so one just outside a corner can still pass.
        if ((glm::dot(glm::vec3(p), centre) + p.w) / len < -radius) {
            return false;
        }
    }
    return true;
}

void WorldSphere(const glm::mat4& model, const glm::vec3& localMin, const glm::vec3& localMax,
                 glm::vec3& centre, float& radius) {
    glm::vec3 c = (localMin + localMax) * 0.5f;
    float r = glm::length(localMax - localMin) * 0.5f;
    centre = glm::vec3(model * glm::vec4(c, 1.0f));
    float sx = glm::length(glm::vec3(model[0]));
    float sy = glm::length(glm::vec3(model[1]));
    float sz = glm::length(glm::vec3(model[2]));
    // The largest axis scale keeps the sphere around the mesh under uneven scaling: scales 1, 2
    // and 3 give 3r.
    radius = r * std::max({sx, sy, sz});
}

float ScreenShare(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& centre, float radius) {
    constexpr float kNear = 2.0f;
    const float scale = std::abs(projection[1][1]);
    if (projection[3][3] == 1.0f) {  // orthographic: the size does not change with distance
        return std::min(kNear, radius * scale);
    }
    // Left-handed view: depth is +z in front of the camera.
    const float depth = (view * glm::vec4(centre, 1.0f)).z;
    if (depth <= radius) {
        return kNear;
    }
    // With a 90 degree view the scale is 1, so radius 1 at depth 4 gives 0.25.
    return std::min(kNear, radius * scale / depth);
}

}  // namespace engine
