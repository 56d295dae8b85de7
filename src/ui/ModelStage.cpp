/*
 * Prepares a model for display by a stage camera: one function assigns the layer through the whole
 * hierarchy, the other places the camera. Framing gathers a world-space box around the meshes,
 * wraps it in a sphere and derives the distance from the narrower view angle.
 */
#include "src/ui/ModelStage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace reef {

void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.transform()->children()) {
        SetLayerRecursively(*child->gameObject(), layer);
    }
}

void FrameModel(engine::Camera& camera, const engine::GameObject& body, const glm::vec3& home, float margin) {
    // Inverted limits, so the first corner replaces both.
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    bool any = false;
    for (engine::MeshFilter* filter : body.GetComponentsInChildren<engine::MeshFilter>(true)) {
        engine::MeshPtr mesh = filter->mesh();
        if (!mesh || mesh->vertices.empty()) {
            continue;
        }
        const engine::Bounds b = mesh->bounds();
        const glm::mat4 toWorld = filter->transform()->localToWorldMatrix();
        // All eight corners are transformed, since under rotation the min and max corners alone no
        // longer bound the box.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{(corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                                  (corner & 4) ? b.max.z : b.min.z};
            const glm::vec3 p = glm::vec3(toWorld * glm::vec4(local, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            any = true;
        }
    }
    if (!any) {
        return;
    }
    engine::Transform* eye = camera.transform();
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // The floor keeps a point-sized mesh from giving a zero distance.
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.01f);
    const float halfFov = glm::radians(std::max(camera.fieldOfView, 1.0f)) * 0.5f;
    // In a view taller than wide the horizontal angle is the tighter one.
    const float halfWide = std::atan(std::tan(halfFov) * std::max(camera.aspect(), 0.1f));
    // The sine makes the sphere touch the view's edges: radius 1, margin 1.25 and a 60 degree
    // square view give 1.25 / 0.5 = 2.5.
    const float distance = radius * margin / std::sin(std::min(halfFov, halfWide));
    const glm::vec3 forward = eye->forward();
    // Measured from the fixed home, not from where the camera stands now, so repeated calls do not
    // drift.
    const float homeDistance = glm::dot(centre - home, forward);
    eye->SetPosition(centre - forward * std::max(distance, homeDistance));
}

}  // namespace reef
