#include "app/autoplay/AimMath.h"

#include <algorithm>
#include <cmath>

namespace reef::autoplay {

glm::vec2 YawPitch(const glm::vec3& direction) {
    glm::vec3 d = glm::length(direction) > 1e-9f ? glm::normalize(direction) : glm::vec3(0, 0, 1);
    float yaw = glm::degrees(std::atan2(d.x, d.z));
    float pitch = glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)));
    return {yaw, pitch};
}

glm::vec2 AimError(const engine::Ray& ray, const glm::vec3& target) {
    glm::vec2 now = YawPitch(ray.direction);
    glm::vec2 want = YawPitch(target - ray.origin);
    glm::vec2 e = want - now;
    while (e.x > 180.0f) {
        e.x -= 360.0f;
    }
    while (e.x <= -180.0f) {
        e.x += 360.0f;
    }
    return e;
}

glm::vec2 PlanDrag(const glm::vec2& errorDegrees, const TurnModel& turn, double dt, float gain,
                   float maxPixels) {
    glm::vec2 out{0.0f};
    if (dt <= 0 || turn.degreesPerPixel <= 0) {
        return out;
    }
    const float step = static_cast<float>(dt);
    // The camera's speed moves this fraction of the way to the finger's speed each frame.
    const float alpha = std::clamp(step * turn.recoverTime, 1e-3f, 1.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // A held, resting finger turns the view by speed × scalar × dt / alpha in total
        // (a geometric tail), so the speed wanted after this frame is:
        float wantSpeed = gain * errorDegrees[axis] * alpha / (turn.degreesPerPixel * step);
        float speedNow = turn.speed[axis];
        float fingerSpeed = speedNow + (wantSpeed - speedNow) / alpha;
        out[axis] = std::clamp(fingerSpeed * step, -maxPixels, maxPixels);
    }
    return out;
}

}  // namespace reef::autoplay
