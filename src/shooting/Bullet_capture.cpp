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

void Bullet_capture::touch(ShootingBase* creature) {
    if (!Claim()) {
        return;
    }
    AudioManager::Instance()->PlaySound(AudioType::捕获弹);
    if (auto* info = dynamic_cast<IEnemyInfo*>(creature)) {
        Port<ICaptureBowl>(world()).getfish_(info->id(), true);
    }
    if (auto* fish = dynamic_cast<BirdBase*>(creature)) {
        fish->Death();
    }
    playparticles();
    Retire();
}

}  // namespace reef
