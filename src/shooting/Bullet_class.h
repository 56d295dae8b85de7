#pragma once
// The special effect of one shot, added to a pooled bullet by the weapon and
// gone after that shot: on a creature hit (touch), on a miss (notouch), or 3 s
// after fair(). The base plays the kind's effect and shows the miss marker.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace reef {

class BulletScript;
class ShootingBase;
struct Shot;

class Bullet_class : public engine::Component {
public:
    // Seconds of scaled time a kind stays after fair() when nothing ends it sooner.
    static constexpr float kLifetime = 3.0f;
    // Seconds an effect copy stays.
    static constexpr float kEffectSeconds = 5.0f;

    // Effect template under "Prefabs/Particle/"; empty for none.
    std::string TouchParticleurl;
    // The loaded effect template, kept for the rest of the kind's life.
    engine::Ref<engine::GameObject> TouchParticleobj;
    // The last effect copy made.
    engine::Ref<engine::GameObject> TouchParticle;

    // Readies the kind for the coming shot; called by the weapon right after adding it.
    virtual void fair();
    // The shot this kind rides on, handed over as its bullet is activated.
    virtual void TakeShot(const Shot& /*shot*/) {}
    // The bullet is about to damage `creature`: what the kind must know of it before the hit.
    virtual void BeforeAttack(ShootingBase* /*creature*/) {}
    // The bullet struck `creature` (null when the hit had no shootable owner, and for the lure drop).
    virtual void touch(ShootingBase* creature);
    // The bullet missed.
    virtual void notouch();
    virtual void playparticles();
    virtual void NotTouchShow();

    // Whether the kind already acted for its shot: a kind acts once.
    bool spent() const { return spent_; }

    static void Reflect(engine::TypeBuilder<Bullet_class>& type) {
        type.Field("TouchParticleurl", &Bullet_class::TouchParticleurl);
    }

protected:
    BulletScript* Bullet() const;
    // Removes this kind from its bullet at the end of the frame; it does nothing more.
    void Retire();
    // Claims the kind's one action; false when it already acted.
    bool Claim();

private:
    bool spent_ = false;
};

}  // namespace reef
