#pragma once
// A plain shot: the base behaviour, with no effect of its own.

#include "src/shooting/Bullet_class.h"

namespace reef {

class Bullet_ordinary : public Bullet_class {
public:
    static void Reflect(engine::TypeBuilder<Bullet_ordinary>& type) { type.Base<Bullet_class>(); }
};

}  // namespace reef
