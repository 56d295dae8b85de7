#pragma once
// An aggressive creature: told to charge when a neighbour within a shot's
// reach is hit. No spawned creature offers it yet; every caller copes without.

namespace reef {

class IEnemyRunAttack {
public:
    virtual ~IEnemyRunAttack() = default;
    virtual void EnemyRunAttack() = 0;
};

}  // namespace reef
