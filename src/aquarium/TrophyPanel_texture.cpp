/*
 * Passes this component's enable, disable and per-frame calls on to the bowl it refers to, and
 * does nothing without one.
 */
#include "src/aquarium/TrophyPanel_texture.h"

#include "src/aquarium/FishBowl.h"

namespace reef {

void TrophyPanel_texture::OnEnable() {
    if (FishBowl* bowl = trop.get()) {
        bowl->enable();
    }
}

void TrophyPanel_texture::OnDisable() {
    if (FishBowl* bowl = trop.get()) {
        bowl->disable();
    }
}

void TrophyPanel_texture::Update() {
    if (FishBowl* bowl = trop.get()) {
        bowl->update();
    }
}

}  // namespace reef
