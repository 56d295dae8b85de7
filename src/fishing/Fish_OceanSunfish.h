#pragma once
// An ocean sunfish: moves its body slowly, and a full-size one sheds a small
// sunfish on every hit.

#include "src/fishing/BirdBase.h"

namespace reef {

class Fish_OceanSunfish : public BirdBase {
public:
    engine::Ref<engine::ParticleSystem> par;

    void setfish() override;
    int Attacked(int power, engine::Transform* hit, bool hitother) override;

    static void Reflect(engine::TypeBuilder<Fish_OceanSunfish>& type) {
        type.Base<BirdBase>().Field("par", &Fish_OceanSunfish::par);
    }
};

}  // namespace reef
