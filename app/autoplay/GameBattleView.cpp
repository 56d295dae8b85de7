#include "app/autoplay/GameBattleView.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/creatures/IEnemyInfo.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/shooting/CameraControl.h"
#include "src/shooting/WeaponScript.h"

namespace reef::autoplay {

namespace {

GameManager* Manager(engine::World& world) {
    return world.FindObjectOfType<GameManager>(true);
}

WeaponScript* LiveWeapon() {
    WeaponScript* weapon = WeaponScript::Instance.get();
    return weapon != nullptr && weapon->isActiveAndEnabled() ? weapon : nullptr;
}

}  // namespace

bool GameBattleView::CanPlay() const {
    GameManager* gm = Manager(world_);
    if (gm == nullptr || gm->gameState != GameState::Battle || gm->CantMoveScreen) {
        return false;
    }
    // The aim camera is switched on when the weapon is revealed, a second after the start.
    auto* aim = dynamic_cast<CameraControl*>(gm->cameraControl.get());
    return aim != nullptr && aim->isActiveAndEnabled() && LiveWeapon() != nullptr;
}

bool GameBattleView::InBulletTime() const {
    return world_.time().timeScale < 0.99;
}

std::optional<AimView> GameBattleView::Aim() const {
    WeaponScript* weapon = LiveWeapon();
    if (weapon == nullptr) {
        return std::nullopt;
    }
    AimView view;
    // The ray the weapon will cast next frame, from the placement as it is now.
    engine::Camera* gun = weapon->gunCamera.get();
    engine::Camera* main = weapon->maincamera.get();
    engine::Transform* red = weapon->redpoint.get();
    if (weapon->weaponType == WeaponType::SR && gun != nullptr) {
        glm::ivec2 px = gun->targetPixels();
        view.ray = gun->ScreenPointToRay({static_cast<float>(px.x / 2), static_cast<float>(px.y / 2)});
    } else if (gun != nullptr && main != nullptr && red != nullptr) {
        glm::vec3 screen = gun->WorldToScreenPoint(red->position());
        view.ray = main->ScreenPointToRay({screen.x, screen.y});
    } else {
        view.ray = weapon->ray;
    }
    if (engine::Animator* animator = weapon->animator.get()) {
        engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        if (state.IsName("Aim")) {
            view.aimProgress = state.normalizedTime;
        }
        view.busy = weapon->isReloading || state.IsName("AimShoot") || state.IsName("Reload") ||
                    state.IsName("Reload 0") || weapon->isAutoFireing;
    }
    GameManager* gm = Manager(world_);
    view.aimFinished = view.aimProgress >= 1.0f && gm != nullptr && gm->BulletNumber() > 0;
    return view;
}

TurnModel GameBattleView::Turn() const {
    TurnModel turn;
    GameManager* gm = Manager(world_);
    if (gm == nullptr) {
        return turn;
    }
    if (auto* aim = dynamic_cast<CameraControl*>(gm->cameraControl.get())) {
        turn.degreesPerPixel = aim->DegreesPerPixel();
        turn.recoverTime = aim->recoverTime;
        turn.speed = {aim->currentXSpeed, aim->currentYSpeed};
    }
    return turn;
}

uint64_t GameBattleView::KeyOf(const engine::Object& object) const {
    const engine::LifeToken* token = object.life().get();
    auto it = keys_.find(token);
    if (it != keys_.end() && !it->second.life.expired()) {
        return it->second.key;
    }
    uint64_t key = nextKey_++;
    keys_[token] = Known{object.life(), key};
    return key;
}

std::vector<CreatureView> GameBattleView::Creatures() const {
    std::vector<CreatureView> out;
    WaveManager* wave = WaveManager::instance();
    if (wave == nullptr) {
        return out;
    }
    for (engine::Transform* t : wave->GetAllEnemy()) {
        engine::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy() || go->destroyRequested()) {
            continue;
        }
        IEnemyInfo* info = go->GetComponent<IEnemyInfo>();
        if (info == nullptr || info->state() == AnimalState::die) {
            continue;
        }
        // Aim at the body: the first active "Bird" collider of the creature.
        for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>()) {
            if (c->enabled() && c->gameObject()->CompareTag("Bird")) {
                out.push_back({KeyOf(*go), c->bounds().center()});
                break;
            }
        }
    }
    return out;
}

bool GameBattleView::IsCreatureCollider(const engine::GameObject& object) {
    if (object.CompareTag("Bird") || object.CompareTag("Enemy")) {
        return true;
    }
    return object.name() == "head" && !object.CompareTag("sceneobj") && !object.CompareTag("rock");
}

bool GameBattleView::HitsCreature(const engine::Ray& ray) const {
    engine::RaycastHit hit;
    auto& physics = world_.Service<engine::Physics>();
    if (!physics.Raycast(ray, hit, WeaponScript::kAimRange)) {
        return false;
    }
    engine::Collider* c = hit.collider.get();
    return c != nullptr && IsCreatureCollider(*c->gameObject());
}

glm::vec2 GameBattleView::ScreenSize() const {
    return {static_cast<float>(world_.screen().width), static_cast<float>(world_.screen().height)};
}

}  // namespace reef::autoplay
