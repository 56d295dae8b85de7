#pragma once
// Shared by the shelled species: a hit on the part named "body" (the shell)
// deals no damage but still startles the creature.

#include <string>

#include "src/fishing/BirdBase.h"

namespace reef {

inline int ShellDamage(int power, const engine::Transform* hit) {
    return hit != nullptr && hit->gameObject()->name() == "body" ? 0 : power;
}

}  // namespace reef
