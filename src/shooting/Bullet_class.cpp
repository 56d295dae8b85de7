/*
 * Gives a shot's kind its default life: a timed removal set by fair, ended sooner by touch or
 * notouch, which show an effect or a miss marker and then retire. The spent flag is shared by
 * Claim and Retire and lets derived kinds act once.
 */
#include "src/shooting/Bullet_class.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "src/shooting/BulletScript.h"
#include "src/shooting/NotTouch.h"

namespace reef {

namespace {
constexpr const char* kParticleFolder = "Prefabs/Particle/";
constexpr const char* kMissMarker = "Prefabs/Particle/NotTouchShow";

engine::GameObject* LoadTemplate(engine::World& world, const std::string& path) {
    engine::IResourceProvider* resources = world.resources();
    return resources != nullptr ? resources->LoadPrefab(path) : nullptr;
}
}  // namespace

BulletScript* Bullet_class::Bullet() const {
    return gameObject()->GetComponent<BulletScript>();
}

void Bullet_class::Retire() {
    // Set at once because the component outlives this call; a later Claim in the same frame then
    // fails.
    spent_ = true;
    world().Destroy(this);
}

// Only marks the kind as used. The caller still has to do its work and call Retire or Destroy.
bool Bullet_class::Claim() {
    if (spent_) {
        return false;
    }
    spent_ = true;
    return true;
}

void Bullet_class::fair() {
    world().Destroy(this, kLifetime);
}

void Bullet_class::touch(ShootingBase* /*creature*/) {
    playparticles();
    Retire();
}

void Bullet_class::notouch() {
    NotTouchShow();
    Retire();
}

void Bullet_class::playparticles() {
    // Loads on first use only; an empty name with no template set means no effect.
    if (!TouchParticleurl.empty() && !TouchParticleobj) {
        TouchParticleobj = LoadTemplate(world(), kParticleFolder + TouchParticleurl);
    }
    engine::GameObject* effect = TouchParticleobj.get();
    if (effect == nullptr) {
        return;
    }
    engine::GameObject* copy = world().Instantiate(effect, transform()->position(), transform()->rotation());
    if (copy == nullptr) {
        return;
    }
    copy->SetActive(true);
    TouchParticle = copy;
    if (auto* particles = copy->GetComponentInChildren<engine::ParticleSystem>()) {
        particles->Play();
    }
    world().Destroy(copy, kEffectSeconds);
}

void Bullet_class::NotTouchShow() {
    engine::GameObject* marker = world().CreateGameObject("NotTouch");
    marker->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    auto* notTouch = marker->AddComponent<NotTouch>();
    // The bullet is handed over before the kind is removed, while Bullet() can still find it
    // beside this component.
    notTouch->Carry(Bullet());
    // Overwrites the kind's own effect template, so playparticles has to run before this, as the
    // bait's Update does.
    TouchParticleobj = LoadTemplate(world(), kMissMarker);
    if (engine::GameObject* effect = TouchParticleobj.get()) {
        if (engine::GameObject* copy = world().Instantiate(effect, marker->transform())) {
            copy->transform()->SetLocalPosition(glm::vec3(0.0f));
            copy->SetActive(true);
        }
    }
}

}  // namespace reef
