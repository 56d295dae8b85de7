/*
 * Samples a curve by scanning its keys in order for the first one at or past the time asked for.
 */
#include "engine/tween/Curve.h"

namespace engine {

float EvaluateCurve(const std::vector<glm::vec2>& keys, float t) {
    if (keys.empty()) {
        return 0.0f;
    }
    if (t <= keys.front().x) {
        return keys.front().y;
    }
    glm::vec2 before = keys.front();
    for (const glm::vec2& key : keys) {
        if (key.x < before.x) {
            continue;
        }
        if (t <= key.x) {
            const float span = key.x - before.x;
            if (span <= 0.0f) {
                return key.y;
            }
            // Keys (0, 10) and (2, 20) at t = 0.5 give 10 + 10 * 0.25 = 12.5.
            return before.y + (key.y - before.y) * ((t - before.x) / span);
        }
        before = key;
    }
    return before.y;
}

}  // namespace engine
