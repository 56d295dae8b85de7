#pragma once
// A hit forwarder on a child collider of a creature: hits go to the nearest
// ancestor, from the grandparent up, that is itself a ShootingBase.

#include "src/creatures/ShootingBase.h"

namespace reef {

class ShootingBase_getparent : public ShootingBase {
public:
    void Awake() override;
    int Attacked(int power, engine::Transform* hit, bool hitother) override;

    // The creature hits go to; null when none was found.
    ShootingBase* owner() const { return owner_.get(); }
    engine::Transform* ownerTransform() const;
    engine::GameObject* ownerObject() const;

    // The owner of a forwarder, or `target` itself when it is not one.
    static ShootingBase* Resolve(ShootingBase* target);

private:
    engine::Ref<ShootingBase> owner_;
};

}  // namespace reef
