#pragma once
// A trajectory preview: a drooping line of short steps from the object along
// its forward axis, recomputed every frame and drawn through a line renderer
// on the same object.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/LineRenderer.h"

namespace reef {

class Parabola : public engine::Component {
public:
    // Step length, world units.
    static constexpr float length = 0.2f;

    float gravity = 0.13f;
    // Length of the whole line, world units.
    float maxLength = 50.0f;
    std::vector<glm::vec3> m_List;
    // The line drawer, made once on the object (alpha blended, both faces, no depth write).
    engine::Ref<engine::LineRenderer> m_LineMat;

    // The points of the line from `start` along `forward` (unit length).
    static std::vector<glm::vec3> Points(const glm::vec3& start, const glm::vec3& forward, float gravity,
                                         float maxLength);

    void LateUpdate() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<Parabola>& type) {
        type.Field("gravity", &Parabola::gravity).Field("maxLength", &Parabola::maxLength);
    }
};

}  // namespace reef
