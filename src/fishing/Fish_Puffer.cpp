/*
 * Swaps the animator controller after the base setup, and replaces the requested speed with a
 * fixed factor: a time of 2 becomes 6 at 0.3.
 */
#include "src/fishing/Fish_Puffer.h"

namespace reef {

namespace {
constexpr int kSlowDownLength = 3;
constexpr float kSlowDownFactor = 0.3f;
}  // namespace

void Fish_Puffer::setfish() {
    BirdBase::setfish();
    if (FishModel* built = model.get(); built != nullptr && built->anm && !anm.empty()) {
        built->anm->SetController(anm);
    }
}

void Fish_Puffer::addspeed(int time_, float /*speed*/) {
    BirdBase::addspeed(time_ * kSlowDownLength, kSlowDownFactor);
}

}  // namespace reef
