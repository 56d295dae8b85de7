/*
 * Turns pointer movement and held keys into named axis values, computed afresh from the input
 * passed in, with nothing kept between calls.
 */
#include "src/shooting/InputAxes.h"

#include "engine/core/Input.h"

namespace reef {

namespace {

// Both keys of one direction count once and opposite directions cancel: "a" with "left" gives -1,
// and adding "d" brings it to 0.
float KeyPair(const engine::Input& input, const char* negativeA, const char* negativeB, const char* positiveA,
              const char* positiveB) {
    float value = 0;
    if (input.GetKey(negativeA) || input.GetKey(negativeB)) {
        value -= 1;
    }
    if (input.GetKey(positiveA) || input.GetKey(positiveB)) {
        value += 1;
    }
    return value;
}

}  // namespace

float GetAxis(const engine::Input& input, std::string_view axis) {
    if (axis == "Mouse X") {
        // A pointer move of 20 pixels reads as 2 axis units.
        return input.GetTouch(0).deltaPosition.x * kMouseAxisPerPixel;
    }
    if (axis == "Mouse Y") {
        return input.GetTouch(0).deltaPosition.y * kMouseAxisPerPixel;
    }
    if (axis == "Horizontal") {
        return KeyPair(input, "a", "left", "d", "right");
    }
    if (axis == "Vertical") {
        return KeyPair(input, "s", "down", "w", "up");
    }
    return 0;
}

}  // namespace reef
