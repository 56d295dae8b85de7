/*
 * Builds a drooping polyline from the object's pose and hands it to a line renderer on the same
 * object, every frame while enabled.
 */
#include "src/shooting/Parabola.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"

namespace reef {

std::vector<glm::vec3> Parabola::Points(const glm::vec3& start, const glm::vec3& forward, float gravity,
                                        float maxLength) {
    std::vector<glm::vec3> points;
    const glm::vec3 step = forward * length;
    glm::vec3 point = start;
    float travelled = 0;
    // The drop per step grows with n, which bends the line: at gravity 0.13 the first step falls
    // 0.013, the second 0.026. The start point is in the list even when maxLength is 0, and the
    // last step may run slightly past maxLength.
    for (int n = 1;; ++n) {
        points.push_back(point);
        if (!(travelled < maxLength)) {
            break;
        }
        const glm::vec3 next = point + step + glm::vec3(0.0f, 1.0f, 0.0f) * (-gravity * n * 0.1f);
        travelled += glm::distance(point, next);
        point = next;
    }
    return points;
}

void Parabola::LateUpdate() {
    // The handle is filled on the first pass; a renderer already on the object is reused and keeps
    // its colour.
    if (!m_LineMat) {
        auto* line = gameObject()->GetComponent<engine::LineRenderer>();
        if (line == nullptr) {
            line = gameObject()->AddComponent<engine::LineRenderer>();
            line->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.8f);
        }
        line->useWorldSpace = true;
        line->additive = false;
        m_LineMat = line;
    }
    m_List =
        Points(transform()->position(), transform()->rotation() * glm::vec3(0, 0, 1), gravity, maxLength);
    m_LineMat->SetPositions(m_List);
    m_List.clear();
}

void Parabola::OnDisable() {
    if (engine::LineRenderer* line = m_LineMat.get()) {
        // The renderer is a separate component, so its last points would otherwise remain set
        // while this one is off.
        line->points.clear();
    }
}

}  // namespace reef
