#pragma once
// A shape drawn by hand in a template: keys of (time, value), straight between
// neighbouring keys and level beyond the first and the last (the pace of a
// ticking sound, the slowing of a prize wheel).

#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The value at `t`; keys must rise in time (a key out of order is passed over). 0 for no keys.
float EvaluateCurve(const std::vector<glm::vec2>& keys, float t);

}  // namespace engine
