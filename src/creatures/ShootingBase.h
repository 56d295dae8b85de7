#pragma once
// Base of everything a bullet can hit. Attacked is the damage entry point and
// returns the power the shot still carries; the base passes it on unchanged.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace reef {

class ShootingBase : public engine::Component {
public:
    // The node under which a creature's body model is built.
    engine::Ref<engine::GameObject> modelfather;

    // `hitother` is true for a direct body hit, false for a head hit and for splash damage.
    virtual int Attacked(int power, engine::Transform* hit, bool hitother);

    static void Reflect(engine::TypeBuilder<ShootingBase>& type) {
        type.Field("modelfather", &ShootingBase::modelfather);
    }
};

}  // namespace reef
