// The weapon's target readout: what the aim ray rests on, shown on the battle
// screen, and the health display of the creature aimed at.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "src/creatures/AnimalState.h"
#include "src/creatures/CreatureLookup.h"
#include "src/creatures/IEnemyInfo.h"
#include "src/creatures/IShowEnemyInfo.h"
#include "src/game/GameManager.h"
#include "src/ports/Ports.h"
#include "src/shooting/CameraControl.h"
#include "src/shooting/WeaponScript.h"

namespace reef {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// What the readout needs of one creature, all taken from the same object.
struct TargetParts {
    IShowEnemyInfo* info = nullptr;
    IShowBloodUI* blood = nullptr;
    IEnemyState* state = nullptr;
    IEnemyInfo* enemy = nullptr;
};

}  // namespace

void WeaponScript::ClearReadoutLabels() {
    IBattleScreen& screen = Port<IBattleScreen>(world());
    screen.SetTargetDescribe("");
    screen.SetTargetName("");
    screen.ShowTargetImages(false);
    screen.setshowhit(-1);
}

void WeaponScript::FillReadout(IShowEnemyInfo* info) {
    const std::vector<std::string> parts = SplitLines(info->GetInfo());
    IBattleScreen& screen = Port<IBattleScreen>(world());
    screen.SetTargetName(parts.size() > 0 ? parts[0] : "");
    screen.SetTargetDescribe(parts.size() > 1 ? parts[1] : "");
    screen.ShowTargetImages(true);
    float danger = -1;
    // Two-line infos (ground animals) and a danger that is not a number hide the danger label.
    if (parts.size() < 3 || !ParseNumber(parts[2], danger)) {
        danger = -1;
    }
    screen.setshowhit(static_cast<int>(danger));
    if (weaponType != WeaponType::SR) {
        ShotGunPos();
    }
}

void WeaponScript::ShotGunPos() {
    Port<IBattleScreen>(world()).PlaceTargetReadout(glm::vec2(20, 15), glm::vec2(-20, 15), glm::vec2(0, 80));
}

void WeaponScript::OnTargeted(const engine::RaycastHit& targetHit) {
    engine::Collider* collider = targetHit.collider.get();
    if (collider == nullptr) {
        OnDistargeted();
        return;
    }
    engine::GameObject* struck = collider->gameObject();
    TargetParts parts;
    parts.info = struck->GetComponent<IShowEnemyInfo>();
    parts.blood = struck->GetComponent<IShowBloodUI>();
    parts.state = FindCreatureInterface<IEnemyState>(struck);
    parts.enemy = struck->GetComponent<IEnemyInfo>();
    if (parts.info == nullptr) {
        // A hit zone (a head, a shell) is a child of the creature that carries the info.
        engine::GameObject* owner = nullptr;
        const engine::Transform* at = struck->transform()->parent();
        for (int level = 0; at != nullptr && level < kCreatureLookupDepth; ++level, at = at->parent()) {
            if (at->gameObject()->GetComponent<IShowEnemyInfo>() != nullptr) {
                owner = at->gameObject();
                break;
            }
        }
        if (owner != nullptr) {
            parts.info = owner->GetComponent<IShowEnemyInfo>();
            parts.blood = owner->GetComponent<IShowBloodUI>();
            parts.state = owner->GetComponent<IEnemyState>();
            parts.enemy = owner->GetComponent<IEnemyInfo>();
        } else {
            OnDistargeted();
        }
    }
    if (parts.info != nullptr) {
        FillReadout(parts.info);
    }
    if (parts.blood == nullptr) {
        OnDistargeted();
        return;
    }
    if (lasthitc.get() != parts.blood) {
        // Aim moved to another creature: close the first one's display.
        OnDistargeted();
        if (parts.info != nullptr) {
            FillReadout(parts.info);
        }
    }
    parts.blood->OpenUI();
    if (GameManager* gm = Manager()) {
        gm->targetEnemyInfo = parts.enemy;
    }
    lasthitc = parts.blood;
    lastestate = parts.state;
}

void WeaponScript::OnDistargeted() {
    if (GameManager* gm = Manager()) {
        gm->targetEnemyInfo.reset();
    }
    ClearReadoutLabels();
    IShowBloodUI* last = lasthitc.get();
    if (last == nullptr) {
        lasthitc.reset();
        lastestate.reset();
        return;
    }
    IEnemyState* state = lastestate.get();
    // A charging creature keeps its health display when the aim leaves it.
    if (state == nullptr || state->CurrentState() != AnimalState::runtoattack) {
        last->CloseUI();
    }
    lasthitc.reset();
    lastestate.reset();
}

}  // namespace reef
