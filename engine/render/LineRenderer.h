#pragma once
// A polyline drawn as a camera-facing ribbon of constant width (trajectories,
// aim guides). Points are in world space, or in the object's space when
// useWorldSpace is off.

#include <vector>

#include "engine/core/ActiveSet.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

// Listed for the renderer while enabled and active (ActiveSet<LineRenderer>).
class LineRenderer : public ActiveListed<LineRenderer> {
public:
    std::vector<glm::vec3> points;
    float width = 0.05f;  // world units
    glm::vec4 color{1.0f};
    bool useWorldSpace = true;
    bool additive = false;

    void SetPositions(std::vector<glm::vec3> p) { points = std::move(p); }

    static void Reflect(TypeBuilder<LineRenderer>& t) {
        t.Field("points", &LineRenderer::points)
            .Field("width", &LineRenderer::width)
            .Field("color", &LineRenderer::color)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace)
            .Field("additive", &LineRenderer::additive);
    }
};

}  // namespace engine
