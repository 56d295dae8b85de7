#pragma once
// A fish's behaviour state, which decides its per-frame step.

namespace reef {

enum class fish_state {
    swim = 0,           // wander between random points of the swimming volume
    run = 1,            // no behaviour; nothing sets it
    moveToPlayer = 2,   // charge at the player's camera
    moveOutPlayer = 3,  // swim away from the player until past the far side of the volume
    hitPlayer = 4,      // no behaviour; nothing sets it
    die = 5,            // set at death
};

}  // namespace reef
