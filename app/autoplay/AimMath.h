#pragma once
// Angles between the aim ray and a target, and the finger movement that
// turns the view toward it, for the autoplay bot. Pure functions: the bot
// and its tests share them.

#include <glm/glm.hpp>

#include "app/autoplay/BattleView.h"

namespace reef::autoplay {

// Yaw (degrees, positive to the right of +z, about world up) and pitch
// (degrees, positive up) of a direction.
glm::vec2 YawPitch(const glm::vec3& direction);

// How far the view must turn, in degrees (x: yaw, right positive; y: pitch,
// up positive), for `ray` to point at `target`. Yaw is wrapped to (-180, 180].
glm::vec2 AimError(const engine::Ray& ray, const glm::vec3& target);

// The pixel movement of the finger in the next frame of `dt` seconds that
// turns the view by about `gain` × error, given how the aim camera smooths
// finger speed; each axis is capped at `maxPixels`. The camera keeps turning
// while a held finger rests (the speed decays by the smoothing), so the
// movement aims at the whole turn that follows, not this frame's alone.
glm::vec2 PlanDrag(const glm::vec2& errorDegrees, const TurnModel& turn, double dt, float gain,
                   float maxPixels);

}  // namespace reef::autoplay
