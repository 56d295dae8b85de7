/*
 * Drives an object's scale and angles from six independent random walks around 1. Start records
 * the resting pose and creates the walks; Update advances each by the frame time and applies it to
 * that pose, so the offsets do not pile up.
 */
#include "src/shooting/Shaking.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace reef {

void Shaking::Start() {
    engine::Random& random = world().random();
    lerp1 = std::make_unique<lerpdata>(random);
    lerp2 = std::make_unique<lerpdata>(random);
    lerp3 = std::make_unique<lerpdata>(random);
    lerp4 = std::make_unique<lerpdata>(random);
    lerp5 = std::make_unique<lerpdata>(random);
    lerp6 = std::make_unique<lerpdata>(random);
    startv3 = transform()->localScale();
    starteuler = transform()->eulerAngles();
}

void Shaking::Update() {
    // The six walks are created together in Start, so the first one tells whether they exist.
    if (!lerp1) {
        return;
    }
    const float dt = static_cast<float>(time().deltaTime);
    v3 = glm::vec3(lerp1->update(dt), lerp2->update(dt), lerp3->update(dt));
    transform()->SetLocalScale(startv3 * v3);
    // A walk value of 1.1 becomes a 10 degree offset, and 1 leaves the angle at rest.
    const glm::vec3 wobble((lerp4->update(dt) - 1) * 100, (lerp5->update(dt) - 1) * 100,
                           (lerp6->update(dt) - 1) * 100);
    transform()->SetEulerAngles(starteuler + wobble);
}

void Shaking::Reflect(engine::TypeBuilder<Shaking>& type) {
    type.Field("v3", &Shaking::v3);
}

}  // namespace reef
