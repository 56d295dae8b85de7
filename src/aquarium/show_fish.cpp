/*
 * Moves a bowl fish each frame, either towards a random wander point or after a food pellet. A
 * pellet claims the fish from outside by setting food and state; Update then chases it until Eat
 * clears both, or until the pellet is gone. Steer does the moving for both cases. neweaddstart and
 * end frame the entrance of a newly caught fish, with end called by an animation event.
 */
#include "src/aquarium/show_fish.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "src/aquarium/foodbasic.h"
#include "src/core/AudioManager.h"
#include "src/save/SaveData.h"

namespace reef {

namespace {

// How far above the water a dropped-in fish starts, in box scales.
constexpr float kDropAboveSurface = 0.6f;

}  // namespace

void show_fish::Reflect(engine::TypeBuilder<show_fish>& type) {
    type.Field("id", &show_fish::id)
        .Field("fishid", &show_fish::fishid)
        .Field("movebox", &show_fish::movebox)
        .Field("speed", &show_fish::speed)
        .Field("touchmodel", &show_fish::touchmodel)
        .Field("paopao", &show_fish::paopao);
}

void show_fish::Awake() {
    lookatobj = world().CreateGameObject("lookatobj", transform());
}

void show_fish::Start() {
    // Replaces whatever speed the document loaded for this field.
    speed = kSwimSpeed;
    nextv3 = RandomPoint();
}

glm::vec3 show_fish::RandomPoint() {
    engine::Transform* box = movebox.get();
    // With no box the fish's own position is the target, so it counts as reached at once and a new
    // point is picked every frame.
    if (box == nullptr) {
        return transform()->position();
    }
    engine::Random& random = world().random();
    const glm::vec3 extent = 5.0f * box->lossyScale();
    return box->position() + glm::vec3(extent.x * random.Range(-0.5f, 0.5f),
                                       extent.y * random.Range(-0.5f, 0.5f),
                                       extent.z * random.Range(-0.5f, 0.5f));
}

// The pointer object turns fully to the target and the fish takes a share of that turn, 4% a frame
// when wandering. The fish moves along its own forward direction, not straight at the target, so
// it swims in curves. Without the pointer it goes straight on.
void show_fish::Steer(const glm::vec3& target, float blend, float pace) {
    engine::Transform* self = transform();
    if (engine::GameObject* pointer = lookatobj.get()) {
        pointer->transform()->LookAt(target);
        // Per frame, as the battle fish turn.
        self->SetRotation(glm::slerp(self->rotation(), pointer->transform()->rotation(), blend));
    }
    self->SetPosition(self->position() + self->forward() * pace * static_cast<float>(time().deltaTime));
}

void show_fish::Update() {
    if (state == fish_state::runToFood) {
        foodbasic* pellet = food.get();
        // The pellet can expire before it is reached. The fish then drops back to its old wander
        // point within this same frame.
        if (pellet == nullptr) {
            state = fish_state::swim_;
        } else {
            const glm::vec3 at = pellet->transform()->position();
            Steer(at, kFoodBlend, speed * 2.0f);
            if (glm::distance(transform()->position(), at) < kEats) {
                Eat();
            }
            return;
        }
    }
    Steer(nextv3, kSwimBlend, speed);
    if (glm::distance(transform()->position(), nextv3) < kReached) {
        nextv3 = RandomPoint();
    }
}

void show_fish::Eat() {
    if (foodbasic* pellet = food.get()) {
        world().Destroy(pellet->gameObject());
        // Gone from the scene at once, so no other fish starts for it this frame.
        pellet->gameObject()->SetActive(false);
    }
    // A live food reference makes pellets pass this fish over, so it must be cleared before
    // another can claim it.
    food.reset();
    state = fish_state::swim_;
    nextv3 = RandomPoint();
    SaveData& save = SaveData::Instance();
    for (SaveFishData& fish : save.fishlist) {
        // Matched by the saved fish's serial, not its species, so one fish of several alike is
        // fed. Without a match no hunger changes.
        if (fish.id == id) {
            fish.hunger += kHungerPerMeal;
            break;
        }
    }
    AudioManager::Instance()->PlaySound(AudioType::鱼吃东西);
}

void show_fish::neweaddstart() {
    if (engine::Transform* box = movebox.get()) {
        const glm::vec3 at = transform()->position();
        // The box's top is 2.5 scales above its centre. With a centre at 0 and a scale of 2, the
        // surface is at 5 and the fish starts at 6.2.
        const float surface = box->position().y + 2.5f * box->lossyScale().y;
        transform()->SetPosition(glm::vec3(at.x, surface + kDropAboveSurface * box->lossyScale().y, at.z));
    }
    if (engine::ParticleSystem* bubbles = paopao.get()) {
        bubbles->gameObject()->SetActive(true);
        bubbles->Play();
    }
    AudioManager::Instance()->PlaySound(AudioType::鱼落水);
}

void show_fish::end() {
    // This is the animator on the fish's own object, not the body's animator held in anm.
    if (auto* own = gameObject()->GetComponent<engine::Animator>()) {
        world().Destroy(own);
    }
    if (engine::ParticleSystem* bubbles = paopao.get()) {
        bubbles->Stop();
        world().Destroy(bubbles->gameObject(), kBubblesLinger);
    }
    // Dropped now although the object lingers, so a repeated call does not stop and destroy the
    // bubbles again.
    paopao.reset();
}

void show_fish::OnAnimationEvent(std::string_view function, float /*value*/) {
    if (function == "end") {
        end();
    }
}

}  // namespace reef
