/*
 * Moves a marker forward each frame and drags a pooled bullet to its position until the marker has
 * gone far enough along world z. The bullet's hand-out number, noted when carrying starts, decides
 * each frame whether the bullet still belongs to this marker.
 */
#include "src/shooting/NotTouch.h"

#include "engine/core/World.h"
#include "src/shooting/BulletScript.h"

namespace reef {

void NotTouch::Carry(BulletScript* bullet) {
    bullet_ = bullet;
    bulletobj = bullet != nullptr ? bullet->gameObject() : nullptr;
    handout_ = bullet != nullptr ? bullet->handout() : 0;
}

bool NotTouch::Carries() const {
    const BulletScript* bullet = bullet_.get();
    if (bullet == nullptr) {
        // Set from a document: carry the object as it is.
        return bulletobj.alive();
    }
    // A different number means the pool has handed the bullet out again, so moving it would
    // disturb the new shot.
    return bullet->handout() == handout_ && bulletobj.alive();
}

void NotTouch::Start() {
    startv3 = transform()->position();
    isdelete = false;
}

void NotTouch::Update() {
    // The marker keeps flying during the removal delay; the flag below stops the carrying and a
    // second Destroy.
    transform()->Translate(glm::vec3(0.0f, 0.0f, kSpeed * static_cast<float>(time().deltaTime)));
    if (isdelete) {
        return;
    }
    if (transform()->position().z > startv3.z + kReach) {
        isdelete = true;
        world().Destroy(gameObject(), kRemoveAfter);
        return;
    }
    if (Carries()) {
        bulletobj->transform()->SetPosition(transform()->position());
    }
}

}  // namespace reef
