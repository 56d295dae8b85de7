#pragma once
// What a creature is doing, as other subsystems see it (IEnemyInfo::state,
// IEnemyState::CurrentState). The numbers are stored and compared as ints: 4 means dead.

namespace reef {

enum class AnimalState {
    wander = 0,       // moving between wander points
    flee = 1,         // running away from the player
    runtoattack = 2,  // charging at the player
    attacking = 3,    // attacking the player
    die = 4,          // dead
    still = 5,        // standing
    run = 6,          // running to a wander point
    attacked = 7,     // playing a hit reaction
};

}  // namespace reef
