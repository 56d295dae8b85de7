#pragma once
// A jellyfish: drifts at half animation speed; a full-size one splits into
// two half-size ones when it dies.

#include "src/fishing/BirdBase.h"

namespace reef {

class Fish_Jellyfish : public BirdBase {
public:
    engine::Ref<engine::ParticleSystem> par;

    void setfish() override;
    void Death() override;

    static void Reflect(engine::TypeBuilder<Fish_Jellyfish>& type) {
        type.Base<BirdBase>().Field("par", &Fish_Jellyfish::par);
    }
};

}  // namespace reef
