#pragma once
// The capture shot: the creature struck goes into the fish bowl and dies,
// whatever its hit points.

#include "src/shooting/Bullet_class.h"

namespace reef {

class Bullet_capture : public Bullet_class {
public:
    void fair() override;
    void BeforeAttack(ShootingBase* creature) override;
    void touch(ShootingBase* creature) override;

    static void Reflect(engine::TypeBuilder<Bullet_capture>& type) { type.Base<Bullet_class>(); }

private:
    // Whether the creature was alive when the bullet reached it, before its own damage.
    bool aliveWhenStruck_ = false;
};

}  // namespace reef
