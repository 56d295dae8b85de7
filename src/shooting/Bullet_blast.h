#pragma once
// The blast shot: splash damage to every shootable collider within 3 units
// of the point of impact, once per collider.

#include "src/shooting/Bullet_class.h"

namespace reef {

class Bullet_blast : public Bullet_class {
public:
    static constexpr float kRadius = 3.0f;

    // Damage per collider in range: the weapon row's power, truncated.
    int power = 0;

    void fair() override;
    void TakeShot(const Shot& shot) override;
    void touch(ShootingBase* creature) override;

    static void Reflect(engine::TypeBuilder<Bullet_blast>& type) {
        type.Base<Bullet_class>().Field("power", &Bullet_blast::power);
    }
};

}  // namespace reef
