/*
 * Adds to a stored yaw each frame and writes it back to the object, starting from the angles it
 * had at Start.
 */
#include "src/shooting/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace reef {

void Rotate::Start() {
    angle = transform()->eulerAngles();
}

void Rotate::Update() {
    // A frame of 0.02 s adds 2 degrees. The sum is kept here and not read back from the transform,
    // so rotation set elsewhere is overwritten.
    angle.y += kDegreesPerSecond * static_cast<float>(time().deltaTime);
    transform()->SetEulerAngles(angle);
}

void Rotate::Reflect(engine::TypeBuilder<Rotate>& type) {
    type.Field("angle", &Rotate::angle);
}

}  // namespace reef
