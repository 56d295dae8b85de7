/*
 * Gives graphics their common geometry: a hit test against the object's RectTransform, failing
 * when it has none, and a builder for axis-aligned textured quads.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

bool Graphic::HitTest(glm::vec2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt != nullptr && rt->ContainsScreenPoint(screenPoint);
}

UiQuad Graphic::MakeQuad(glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, glm::vec4 color, const UiImage* image) {
    UiQuad q;
    q.corners[0] = {lo.x, lo.y};
    q.corners[1] = {hi.x, lo.y};
    q.corners[2] = {hi.x, hi.y};
    q.corners[3] = {lo.x, hi.y};
    // UiImage rows run from the top, so v = 1 - y.
    q.uv[0] = {uv.x, 1.0f - uv.y};
    // `uv` holds the low corner in xy and the high one in zw, y up: (0, 0, 1, 1) gives the bottom
    // corners v = 1.
    q.uv[1] = {uv.z, 1.0f - uv.y};
    q.uv[2] = {uv.z, 1.0f - uv.w};
    q.uv[3] = {uv.x, 1.0f - uv.w};
    q.color = color;
    q.image = image;
    return q;
}

}  // namespace engine
