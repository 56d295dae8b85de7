#pragma once
// The capture shot: the creature struck goes into the fish bowl and dies,
// whatever its hit points.

#include "src/shooting/Bullet_class.h"

namespace reef {

class Bullet_capture : public Bullet_class {
public:
    void fair() override;
    void touch(ShootingBase* creature) override;

    static void Reflect(engine::TypeBuilder<Bullet_capture>& type) { type.Base<Bullet_class>(); }
};

}  // namespace reef
