#pragma once
// Direct access to a creature's state, for the weapon's aim memory. No spawned
// creature offers it yet; every caller copes without.

#include "src/creatures/AnimalState.h"

namespace reef {

class IEnemyState {
public:
    virtual ~IEnemyState() = default;
    virtual AnimalState CurrentState() const = 0;
    virtual void ChangeState(AnimalState state) = 0;
};

}  // namespace reef
