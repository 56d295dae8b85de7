#pragma once
// The bait shot: on a hit it drops a lure where the bullet is; on a miss it
// flies on in bullet time (0.02 s of scaled time, about 2 s real) and then
// drops the lure there. A lure draws creatures for 10 s.

#include "src/shooting/Bullet_class.h"

namespace reef {

class Bullet_bait : public Bullet_class {
public:
    static constexpr float kFlySeconds = 0.02f;
    // Units per second of scaled time along the bullet's forward axis.
    static constexpr float kFlySpeed = 1000.0f;
    static constexpr float kLureSeconds = 10.0f;

    // Set like the blast's; the lure does not read it.
    int power = 0;
    bool IsOpenFly = false;
    // Seconds of scaled flight left.
    float FlyTime = 0;

    void fair() override;
    void TakeShot(const Shot& shot) override;
    void touch(ShootingBase* creature) override;
    void notouch() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<Bullet_bait>& type) {
        type.Base<Bullet_class>()
            .Field("power", &Bullet_bait::power)
            .Field("IsOpenFly", &Bullet_bait::IsOpenFly)
            .Field("FlyTime", &Bullet_bait::FlyTime);
    }

private:
    // The lure is the kind's one action, whether it is dropped on a hit or after the flight.
    void DropLure();
    bool flying_ = false;
};

}  // namespace reef
