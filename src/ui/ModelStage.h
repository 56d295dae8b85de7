#pragma once
// What the small model stages need (the species showcase, the fish bowl's
// render stations and sell rows): a built body put on the stage's layer, and
// the stage camera moved back along its view until the whole body fits.

#include <glm/glm.hpp>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace reef {

// Room left around the body, as a share of the view.
inline constexpr float kModelFrameMargin = 1.25f;

// Puts `object` and everything under it on `layer`.
void SetLayerRecursively(engine::GameObject& object, int layer);

// Moves `camera` back along its view from `home` (its resting place on its stage, in world space)
// until every mesh under `body` fits with `margin`; never nearer than `home`. A body without meshes
// leaves it alone.
void FrameModel(engine::Camera& camera, const engine::GameObject& body, const glm::vec3& home,
                float margin = kModelFrameMargin);

}  // namespace reef
