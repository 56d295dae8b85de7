#pragma once
// A squid: squirts its ink effect whenever it is hit.

#include "src/fishing/BirdBase.h"

namespace reef {

class Fish_Squid : public BirdBase {
public:
    engine::Ref<engine::ParticleSystem> beatk;

    int Attacked(int power, engine::Transform* hit, bool hitother) override {
        if (engine::ParticleSystem* effect = beatk.get()) {
            effect->Play();
        }
        return BirdBase::Attacked(power, hit, hitother);
    }

    static void Reflect(engine::TypeBuilder<Fish_Squid>& type) {
        type.Base<BirdBase>().Field("beatk", &Fish_Squid::beatk);
    }
};

}  // namespace reef
