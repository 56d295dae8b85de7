#pragma once
// A timid creature: told to run when a neighbour within a shot's reach is hit.

namespace reef {

class IEnemyFlee {
public:
    virtual ~IEnemyFlee() = default;
    virtual void EnemyFlee() = 0;
};

}  // namespace reef
