/*
 * Answers the bot's questions about a battle by reading the live game objects afresh on each call;
 * what it remembers between calls is the key given to each object. Creatures lists what can be
 * shot and Probe tells what a ray strikes, and the two fit together because both take keys from
 * KeyOf and part indices from Parts. Aim works out the ray and state of the weapon for the next
 * frame, and Turn passes on the aim camera's tuning and speeds. When the manager, weapon, wave or
 * panel is absent, the methods return false, empty or default values.
 */
#include "app/autoplay/GameBattleView.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "src/creatures/IEnemyInfo.h"
#include "src/data/MyData.h"
#include "src/fishing/BirdBase.h"
#include "src/fishing/Fish_Nautilus.h"
#include "src/fishing/Fish_SeaTurtle.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/save/SaveData.h"
#include "src/shooting/BulletKind.h"
#include "src/shooting/CameraControl.h"
#include "src/shooting/WeaponScript.h"
#include "src/ui/BattlePanel.h"

namespace reef::autoplay {

namespace {

GameManager* Manager(engine::World& world) {
    return world.FindObjectOfType<GameManager>(true);
}

// A weapon that exists but is disabled counts as none, which makes CanPlay false and Aim empty.
WeaponScript* LiveWeapon() {
    WeaponScript* weapon = WeaponScript::Instance.get();
    return weapon != nullptr && weapon->isActiveAndEnabled() ? weapon : nullptr;
}

// The creature a collider belongs to: the nearest object up the tree with a fish behaviour.
engine::GameObject* CreatureOf(engine::GameObject* part) {
    // The walk starts at the part itself, so a collider sitting directly on the creature object is
    // matched too.
    for (engine::Transform* t = part->transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject()->GetComponent<BirdBase>() != nullptr) {
            return t->gameObject();
        }
    }
    return nullptr;
}

// The damage of one release with the weapon and the ammunition of the record:
// every pellet of a shotgun and every shot of a burst strike what is aimed at.
int DamagePerShot(const WeaponScript& weapon) {
    const MyWeaponData* ammo = MyData::GetMyWeaponDataByID(SaveData::Instance().nowSelectWeapon2);
    // The product is cut to a whole number before the shots are multiplied in: power 15 with
    // ammunition factor 1.5 gives 22, and six pellets give 132, not 135. Without an ammunition
    // record the factor is 1.
    const int power = static_cast<int>(weapon.mData.power * (ammo != nullptr ? ammo->power : 1.0f));
    int shots = 1;
    if (weapon.weaponType == WeaponType::ShotGun) {
        shots = std::max<int>(1, static_cast<int>(weapon.shotGunBulletPosList.size()));
    } else if (weapon.weaponType == WeaponType::SMG) {
        shots = std::max(1, weapon.autoFireNum);
    }
    // At least 1 even for a power that rounds down to zero, so a shot is never rated as doing
    // nothing.
    return std::max(1, power * shots);
}

}  // namespace

bool GameBattleView::CanPlay() const {
    GameManager* gm = Manager(world_);
    if (gm == nullptr || gm->gameState != GameState::Battle || gm->CantMoveScreen) {
        return false;
    }
    // The aim camera is switched on when the weapon is revealed, a second after the start.
    auto* aim = dynamic_cast<CameraControl*>(gm->cameraControl.get());
    // The cast gives null both when no camera control is set and when it is of another type;
    // either way the bot must wait.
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
        // The centre of the scope camera's picture, in whole pixels: 1280 by 721 gives (640, 360).
        view.ray = gun->ScreenPointToRay({static_cast<float>(px.x / 2), static_cast<float>(px.y / 2)});
    } else if (gun != nullptr && main != nullptr && red != nullptr) {
        // The red dot's pixel is found through the gun camera, then a ray is cast through that
        // same pixel from the main camera. The depth in screen.z is dropped, as it plays no part
        // in the ray.
        glm::vec3 screen = gun->WorldToScreenPoint(red->position());
        view.ray = main->ScreenPointToRay({screen.x, screen.y});
    } else {
        // With a camera or the red dot missing, the ray last stored by the weapon is the best
        // there is.
        view.ray = weapon->ray;
    }
    if (engine::Animator* animator = weapon->animator.get()) {
        engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        if (state.IsName("Aim")) {
            // Outside the "Aim" state the progress keeps its default of -1, which readers take as
            // not raising.
            view.aimProgress = state.normalizedTime;
        }
        view.busy = weapon->isReloading || state.IsName("AimShoot") || state.IsName("Reload") ||
                    state.IsName("Reload 0") || weapon->isAutoFireing;
    }
    GameManager* gm = Manager(world_);
    // The time may run past 1 once the clip has ended, hence >= and not equality. With no bullets
    // left this stays false even at progress 1.2, since a release would fire nothing.
    view.aimFinished = view.aimProgress >= 1.0f && gm != nullptr && gm->BulletNumber() > 0;
    view.damagePerShot = DamagePerShot(*weapon);
    view.singleShot = weapon->weaponType == WeaponType::Pistol || weapon->weaponType == WeaponType::SR;
    if (weapon->bulletID == BulletKind::kCapture) {
        view.loaded = SpecialKind::Capture;
    } else if (weapon->bulletID == BulletKind::kBlast) {
        view.loaded = SpecialKind::Blast;
    }
    return view;
}

TurnModel GameBattleView::Turn() const {
    TurnModel turn;
    GameManager* gm = Manager(world_);
    if (gm == nullptr) {
        return turn;
    }
    // Without this camera the model keeps its defaults of 0.1 degrees per pixel and a rate of 10.
    if (auto* aim = dynamic_cast<CameraControl*>(gm->cameraControl.get())) {
        turn.degreesPerPixel = aim->DegreesPerPixel();
        turn.recoverTime = aim->recoverTime;
        turn.speed = {aim->currentXSpeed, aim->currentYSpeed};
    }
    return turn;
}

// Gives an object the same key for as long as it lives. Entries are found by the address of the
// life token, and a later object may get the address of a dead one; the expired check then hands
// out a new key, so what the bot noted about the dead creature does not pass to the new one.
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

// The head is tested first, so a shelled creature's head still counts double. At 20 points of
// power a head takes 40, an ordinary body 20 and the body of a Nautilus or SeaTurtle 0, while its
// other parts take 20.
float GameBattleView::PartDamage(const engine::GameObject& creature, const engine::GameObject& part) {
    if (part.name() == "head") {
        return 2.0f;
    }
    const bool shelled = creature.GetComponent<Fish_Nautilus>() != nullptr ||
                         creature.GetComponent<Fish_SeaTurtle>() != nullptr;
    return shelled && part.name() == "body" ? 0.0f : 1.0f;
}

// The order of the result defines the part index used by the bot and by RayProbe::part, so
// Creatures and Probe must both get their parts here. When `colliders` is given, it is filled in
// step with the parts: entry i is the collider of part i.
std::vector<PartView> GameBattleView::Parts(engine::GameObject& creature,
                                            std::vector<engine::Collider*>* colliders) {
    std::vector<PartView> parts;
    for (engine::Collider* c : creature.GetComponentsInChildren<engine::Collider>()) {
        engine::GameObject* go = c->gameObject();
        // The creature's own small core is for the neighbour query, inside the body.
        if (!c->enabled() || go == &creature || !IsCreatureCollider(*go)) {
            continue;
        }
        const engine::Aabb box = c->bounds();
        const glm::vec3 half = box.extents();
        PartView part;
        part.point = box.center();
        // The mean of the smallest and largest half extents: (0.2, 0.3, 0.6) gives 0.1 + 0.3 =
        // 0.4, a compromise for long, thin parts.
        part.radius = std::min({half.x, half.y, half.z}) * 0.5f + std::max({half.x, half.y, half.z}) * 0.5f;
        part.damage = PartDamage(creature, *go);
        part.head = go->name() == "head";
        parts.push_back(part);
        if (colliders != nullptr) {
            colliders->push_back(c);
        }
    }
    return parts;
}

std::vector<CreatureView> GameBattleView::Creatures() const {
    std::vector<CreatureView> out;
    WaveManager* wave = WaveManager::instance();
    if (wave == nullptr) {
        return out;
    }
    for (engine::Transform* t : wave->GetAllEnemy()) {
        engine::GameObject* go = t->gameObject();
        // An object already marked for destruction can still be in the wave's list, so it is
        // filtered out here.
        if (!go->activeInHierarchy() || go->destroyRequested()) {
            continue;
        }
        auto* fish = go->GetComponent<BirdBase>();
        if (fish == nullptr || fish->state() == AnimalState::die) {
            continue;
        }
        CreatureView view;
        view.key = KeyOf(*go);
        view.parts = Parts(*go, nullptr);
        // With no part to strike there is nothing to aim at, and back() below needs at least one
        // entry.
        if (view.parts.empty()) {
            continue;
        }
        // The last part is a fallback; the first part that is not a head replaces it. Head, body,
        // fin gives the body, and a creature with nothing but a head gives the head.
        view.aimPoint = view.parts.back().point;
        for (const PartView& part : view.parts) {
            if (!part.head) {
                view.aimPoint = part.point;
                break;
            }
        }
        view.hp = fish->currentHP();
        // Kept at 1 or more so that a share of the hit points can be worked out without dividing
        // by zero.
        view.maxHp = std::max(1, fish->maxHP());
        // The fraction is cut off: size 1.5 with money 25 counts as 37.
        view.value = static_cast<int>(fish->allsize * static_cast<float>(fish->data.money));
        view.charging = fish->staten == fish_state::moveToPlayer;
        view.chargeBelow = static_cast<int>(fish->atkRatio);
        out.push_back(std::move(view));
    }
    return out;
}

// A head counts even without a creature tag, unless it is tagged as scenery; other objects need
// one of the two creature tags.
bool GameBattleView::IsCreatureCollider(const engine::GameObject& object) {
    if (object.CompareTag("Bird") || object.CompareTag("Enemy")) {
        return true;
    }
    return object.name() == "head" && !object.CompareTag("sceneobj") && !object.CompareTag("rock");
}

RayProbe GameBattleView::Probe(const engine::Ray& ray) const {
    RayProbe probe;
    engine::RaycastHit hit;
    auto& physics = world_.Service<engine::Physics>();
    if (!physics.Raycast(ray, hit, WeaponScript::kAimRange)) {
        return probe;
    }
    engine::Collider* c = hit.collider.get();
    // The first thing struck decides: scenery in front of a creature gives the empty probe, as the
    // bullet would stop there.
    if (c == nullptr || !IsCreatureCollider(*c->gameObject())) {
        return probe;
    }
    engine::GameObject* creature = CreatureOf(c->gameObject());
    if (creature == nullptr) {
        return probe;
    }
    probe.creature = KeyOf(*creature);
    probe.damage = PartDamage(*creature, *c->gameObject());
    std::vector<engine::Collider*> colliders;
    Parts(*creature, &colliders);
    auto it = std::find(colliders.begin(), colliders.end(), c);
    // The index is -1 when the collider struck is not among the parts, such as one on the creature
    // object itself, which Parts leaves out. Creature and damage are still filled in, so callers
    // must check the index before using it.
    probe.part = it != colliders.end() ? static_cast<int>(it - colliders.begin()) : -1;
    return probe;
}

glm::vec2 GameBattleView::ScreenSize() const {
    return {static_cast<float>(world_.screen().width), static_cast<float>(world_.screen().height)};
}

int GameBattleView::SpecialStock(SpecialKind kind) const {
    const std::vector<int>& stock = SaveData::Instance().BulletNum;
    const BulletKind* special =
        BulletKind::Special(kind == SpecialKind::Capture ? BulletKind::kCapture : BulletKind::kBlast);
    // None would have looked up the blast kind above, so it is turned away here before that result
    // is used.
    if (kind == SpecialKind::None || special == nullptr) {
        return 0;
    }
    // A saved list too short for the slot reads as no stock: slot 2 in a list of two entries gives
    // 0.
    return special->stockSlot < stock.size() ? stock[special->stockSlot] : 0;
}

std::string GameBattleView::SpecialButton(SpecialKind kind) const {
    BattlePanel* panel = BattlePanel::Instance();
    if (panel == nullptr || kind == SpecialKind::None) {
        return {};
    }
    engine::Button* button = kind == SpecialKind::Capture ? panel->BTN_capture.get() : panel->BTN_blast.get();
    // A hidden or disabled button gives an empty path, which tells the bot that this kind cannot
    // be loaded now, whatever the stock.
    if (button == nullptr || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) {
        return {};
    }
    return button->gameObject()->path();
}

}  // namespace reef::autoplay
