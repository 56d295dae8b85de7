#pragma once
// A puffer: runs its own animator, and every speed boost is a slow-down to
// 0.3 of its speed recovering over three times as long.

#include "src/fishing/BirdBase.h"

namespace reef {

class Fish_Puffer : public BirdBase {
public:
    // Controller resource path of the puffer's own animator; empty keeps the shared one.
    std::string anm = "Animators/Puffer";

    void setfish() override;
    void addspeed(int time, float speed) override;

    static void Reflect(engine::TypeBuilder<Fish_Puffer>& type) {
        type.Base<BirdBase>().Field("anm", &Fish_Puffer::anm);
    }
};

}  // namespace reef
