/*
 * Runs a lure as a repeating pulse. A countdown in Update sets off blast, which gathers the
 * colliders in reach, rolls for each and sends the fish that pass toward a scattered point with a
 * burst of speed. The list of fish already called decides between the stronger and the weaker
 * burst.
 */
#include "src/fishing/Bait.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "src/fishing/BirdBase.h"

namespace reef {

void Bait::Awake() {
    engine::IResourceProvider* resources = world().resources();
    engine::GameObject* look = resources != nullptr ? resources->LoadPrefab(kLookPath) : nullptr;
    if (look == nullptr) {
        engine::log::Warning("bait at '{}': no lure look '{}', the lure works unseen", path(), kLookPath);
        // Leaving here costs just the visible part; Update pulses regardless.
        return;
    }
    world().Instantiate(look, transform())->SetActive(true);
}

void Bait::Update() {
    lasttime -= static_cast<float>(time().deltaTime);
    if (lasttime <= 0) {
        // Set anew rather than added to, so a 1.2 s frame still gives one pulse and the overshoot
        // is not carried over.
        lasttime = kPulseSeconds;
        blast();
    }
}

glm::vec3 Bait::getv3() {
    engine::Random& random = world().random();
    // With longs at 2 each axis gets a whole number from -2 to 1.
    const glm::vec3 scatter(static_cast<float>(random.Range(-longs, longs)),
                            static_cast<float>(random.Range(-longs, longs)),
                            static_cast<float>(random.Range(-longs, longs)));
    return transform()->position() + scatter;
}

void Bait::blast() {
    ++pulses_;
    // Held as handles: a lured fish's reaction may not destroy anything, but
    // nothing here should trust raw pointers past the query.
    std::vector<engine::Ref<engine::Collider>> inReach;
    for (engine::Collider* collider : world().Service<engine::Physics>().OverlapSphere(
             transform()->position(), kRadius, engine::LayerMask::kAllLayers)) {
        inReach.emplace_back(collider);
    }
    engine::Random& random = world().random();
    for (const auto& ref : inReach) {
        // The roll comes first, for fish and scenery alike.
        if (random.Range(0, 100) >= kLureChance) {
            continue;
        }
        engine::Collider* collider = ref.get();
        if (collider == nullptr) {
            continue;
        }
        BirdBase* fish = collider->gameObject()->GetComponent<BirdBase>();
        if (fish == nullptr) {
            continue;
        }
        // Replaces the fish's wander target; it steers there while in its swim state, and a new
        // point is drawn for each fish.
        fish->nextv3 = getv3();
        const bool known = std::any_of(birdlist.begin(), birdlist.end(),
                                       [fish](const engine::Ref<BirdBase>& b) { return b.get() == fish; });
        if (known) {
            fish->addspeed(kAgainLureSeconds, kAgainLureSpeed);
        } else {
            // Five times the wander speed at first, fading over five seconds in getaddspeed.
            fish->addspeed(kNewLureSeconds, kNewLureSpeed);
            birdlist.emplace_back(fish);
        }
    }
}

void Bait::Reflect(engine::TypeBuilder<Bait>& type) {
    type.Field("lasttime", &Bait::lasttime).Field("longs", &Bait::longs);
}

}  // namespace reef
