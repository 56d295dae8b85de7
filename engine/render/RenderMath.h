#pragma once
// The maths cameras and culling share, with no GL in it: left-handed view and
// projection (+z forward, +y up), layer masks, viewports and bounding spheres.

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

// Depth maps to [-1, 1] (GL clip space); `fovY` in degrees.
glm::mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane);
// The view of a camera at `position` looking along `forward` with `up`.
glm::mat4 ViewLH(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);

// Whether a layer (0..31) is in a culling mask; other layers are never drawn.
bool LayerInMask(int layer, uint32_t mask);

// A normalised viewport rect (x, y, w, h; origin bottom-left) in pixels of a target, clamped to it.
glm::ivec4 ViewportPixels(const glm::vec4& rect, int targetWidth, int targetHeight);

// Whether a sphere (world centre and radius) is at least partly inside the frustum of `viewProj`.
bool SphereInFrustum(const glm::mat4& viewProj, const glm::vec3& centre, float radius);

// How much of the view's height a sphere (world centre and radius) covers: its projected radius over
// the view's half-height, so 1 fills the view. Large (2) when the camera is inside or close to it.
float ScreenShare(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& centre, float radius);

// Bounding sphere of local bounds moved by `model`.
void WorldSphere(const glm::mat4& model, const glm::vec3& localMin, const glm::vec3& localMax,
                 glm::vec3& centre, float& radius);

}  // namespace engine
