#pragma once
// An eel: when hit it dives straight down for a while, plays its effect on
// reaching the floor, then comes back up to swim.

#include "src/fishing/BirdBase.h"

namespace reef {

class Fish_Eel : public BirdBase {
public:
    bool behit = false;  // diving after a hit
    float behittimelong = 8;
    float behittime = 0;
    bool goinground = false;  // the floor effect has yet to play this dive
    engine::Ref<engine::ParticleSystem> par;

    void Awake() override;
    int Attacked(int power, engine::Transform* hit, bool hitother) override;
    void Update() override;
    void ResetWanderPoint() override;

    static void Reflect(engine::TypeBuilder<Fish_Eel>& type) {
        type.Base<BirdBase>().Field("par", &Fish_Eel::par);
    }
};

}  // namespace reef
