/*
 * Drops a lure where the bullet strikes, or at the end of a short forward flight after a miss.
 * notouch only starts the flight; Update moves the bullet and finishes the shot. Claim guards both
 * endings, so one shot leaves at most one lure.
 */
#include "src/shooting/Bullet_bait.h"

#include "engine/core/World.h"
#include "src/core/AudioManager.h"
#include "src/fishing/Bait.h"
#include "src/shooting/BulletScript.h"
#include "src/shooting/Shot.h"

namespace reef {

void Bullet_bait::fair() {
    TouchParticleurl = "bait";
    Bullet_class::fair();
}

void Bullet_bait::TakeShot(const Shot& shot) {
    power = shot.kindPower;
}

void Bullet_bait::DropLure() {
    engine::GameObject* holder = world().CreateGameObject("Bait");
    holder->transform()->SetPosition(transform()->position());
    holder->AddComponent<Bait>();
    world().Destroy(holder, kLureSeconds);
    AudioManager::Instance()->PlaySound(AudioType::诱饵弹);
}

void Bullet_bait::touch(ShootingBase* /*creature*/) {
    if (!Claim()) {
        return;
    }
    DropLure();
    playparticles();
    Retire();
}

void Bullet_bait::notouch() {
    // A second miss report during the flight must not restart the timer or jump forward again.
    if (flying_ || spent()) {
        return;
    }
    flying_ = true;
    transform()->Translate(glm::vec3(0.0f, 0.0f, 3.0f));
    FlyTime = kFlySeconds;
    if (BulletScript* bullet = Bullet()) {
        bullet->BulletTime();
    }
    IsOpenFly = true;
}

void Bullet_bait::Update() {
    if (!IsOpenFly) {
        return;
    }
    const float dt = static_cast<float>(time().deltaTime);
    FlyTime -= dt;
    // Moves before the timer is tested, so the last frame counts in full: 0.02 s at 1000 units per
    // second gives at least 20 units, after the initial 3.
    transform()->Translate(glm::vec3(0.0f, 0.0f, kFlySpeed * dt));
    if (FlyTime > 0) {
        return;
    }
    IsOpenFly = false;
    if (BulletScript* bullet = Bullet()) {
        bullet->Close();
    }
    // The lure, then the miss marker, as a hit and a miss of the same shot.
    if (Claim()) {
        DropLure();
        playparticles();
    }
    NotTouchShow();
    world().Destroy(this);
}

}  // namespace reef
