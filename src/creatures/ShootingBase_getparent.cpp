/*
 * Passes hits on a child collider to the creature above it. Awake searches the ancestors once and
 * keeps the result in owner_, which the other methods read on each call, so they find no target
 * until it has run.
 */
#include "src/creatures/ShootingBase_getparent.h"

#include "engine/core/Log.h"

namespace reef {

void ShootingBase_getparent::Awake() {
    // The direct parent is the body part's bone, never the creature itself.
    engine::Transform* parent = transform()->parent();
    for (engine::Transform* at = parent != nullptr ? parent->parent() : nullptr; at != nullptr;
         at = at->parent()) {
        if (auto* found = at->gameObject()->GetComponent<ShootingBase>()) {
            owner_ = found;
            // Copied once, so a modelfather the owner is given later does not show up here.
            modelfather = found->modelfather;
            return;
        }
    }
    // Exact text: tools and people search the log for it.
    engine::log::Error("鱼的模型加载错误，请检查碰撞器切换情况 ({})", path());
}

int ShootingBase_getparent::Attacked(int power, engine::Transform* hit, bool hitother) {
    ShootingBase* target = owner_.get();
    // Without an owner the shot ends here: 0 is returned, meaning no power is left to carry on.
    return target == nullptr ? 0 : target->Attacked(power, hit, hitother);
}

engine::Transform* ShootingBase_getparent::ownerTransform() const {
    ShootingBase* target = owner_.get();
    return target == nullptr ? nullptr : target->transform();
}

engine::GameObject* ShootingBase_getparent::ownerObject() const {
    ShootingBase* target = owner_.get();
    return target == nullptr ? nullptr : target->gameObject();
}

ShootingBase* ShootingBase_getparent::Resolve(ShootingBase* target) {
    if (auto* forwarder = dynamic_cast<ShootingBase_getparent*>(target)) {
        return forwarder->owner();
    }
    return target;
}

}  // namespace reef
