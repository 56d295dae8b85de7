#pragma once
// A shootable object that takes the hit and passes the power on, nothing else
// (targets and crates in a stage).

#include "src/creatures/ShootingBase.h"

namespace reef {

class Bird_box : public ShootingBase {
public:
    int Attacked(int power, engine::Transform* /*hit*/, bool /*hitother*/) override { return power; }

    static void Reflect(engine::TypeBuilder<Bird_box>& type) { type.Base<ShootingBase>(); }
};

}  // namespace reef
