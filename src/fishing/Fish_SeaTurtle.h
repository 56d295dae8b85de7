#pragma once
// A sea turtle: its shell (the part named "body") takes no damage.

#include "src/fishing/Fish_ShellHit.h"

namespace reef {

class Fish_SeaTurtle : public BirdBase {
public:
    int Attacked(int power, engine::Transform* hit, bool hitother) override {
        return BirdBase::Attacked(ShellDamage(power, hit), hit, hitother);
    }

    static void Reflect(engine::TypeBuilder<Fish_SeaTurtle>& type) { type.Base<BirdBase>(); }
};

}  // namespace reef
