#pragma once
// Camera-facing sprites (particles, bubbles, marine snow). A component that
// implements IBillboardSource hands the renderer its live billboards each
// frame while it is listed in the world's ActiveSet<IBillboardSource>: it adds
// itself in OnEnable and removes itself in OnDisable. Particle systems are
// drawn by the renderer directly.

#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Billboard {
    glm::vec3 position{0.0f};  // world
    float size = 0.1f;         // world units across
    float rotation = 0;        // radians, around the view axis
    glm::vec4 color{1.0f};
};

class IBillboardSource {
public:
    virtual ~IBillboardSource() = default;
    virtual void CollectBillboards(std::vector<Billboard>& out) const = 0;
    // Additive (glows) or alpha blended (smoke, bubbles).
    virtual bool additive() const { return true; }
    virtual int billboardLayer() const = 0;
};

}  // namespace engine
