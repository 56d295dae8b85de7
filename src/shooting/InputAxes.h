#pragma once
// The named input axes the shooting code reads, made from the engine's
// pointer and key state: "Mouse X"/"Mouse Y" follow the pointer's movement
// this frame, "Horizontal"/"Vertical" the arrow and WASD keys. The engine has
// no scroll wheel, so "Mouse ScrollWheel" reads 0.

#include <string_view>

namespace engine {
class Input;
}

namespace reef {

// Axis units per pixel of pointer movement, as desktop mouse axes scale them.
inline constexpr float kMouseAxisPerPixel = 0.1f;

float GetAxis(const engine::Input& input, std::string_view axis);

}  // namespace reef
