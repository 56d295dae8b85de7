/*
 * Moves a value at constant speed towards a random target and draws a new target on arrival.
 */
#include "src/shooting/lerpdata.h"

#include "engine/core/Random.h"

namespace reef {

lerpdata::lerpdata(engine::Random& random) : random_(&random) {
    NewTarget();
}

void lerpdata::NewTarget() {
    next = random_->Range(kMin, kMax);
    isbig = next < now;
}

float lerpdata::update(float deltaTime) {
    if (isbig) {
        now -= kRate * deltaTime;
        // The step may overshoot the target; the next walk starts from there.
        if (next >= now) {
            NewTarget();
        }
    } else {
        now += kRate * deltaTime;
        if (next <= now) {
            NewTarget();
        }
    }
    return now;
}

}  // namespace reef
