#include "src/shooting/Bullet_capture.h"

#include "src/core/AudioManager.h"
#include "src/creatures/IEnemyInfo.h"
#include "src/creatures/ShootingBase.h"
#include "src/fishing/BirdBase.h"
#include "src/ports/Ports.h"

namespace reef {

void Bullet_capture::fair() {
    TouchParticleurl = "capture";
    Bullet_class::fair();
}

void Bullet_capture::BeforeAttack(ShootingBase* creature) {
    auto* info = dynamic_cast<IEnemyInfo*>(creature);
    aliveWhenStruck_ = info != nullptr && info->state() != AnimalState::die;
}

void Bullet_capture::touch(ShootingBase* creature) {
    if (!Claim()) {
        return;
    }
    AudioManager::Instance()->PlaySound(AudioType::捕获弹);
    // A corpse keeps its body colliders while it sinks: catching one would put a
    // fish in the bowl whose kill was already counted (or never will be). What
    // counts is the state before this bullet's own damage, which may kill it.
    auto* info = dynamic_cast<IEnemyInfo*>(creature);
    if (info != nullptr && aliveWhenStruck_) {
        Port<ICaptureBowl>(world()).getfish_(info->id(), true);
    }
    if (auto* fish = dynamic_cast<BirdBase*>(creature)) {
        fish->Death();
    }
    playparticles();
    Retire();
}

}  // namespace reef
