/*
 * Offers a revive after a lost battle. OnEnter starts a countdown that Update runs down; a free
 * revive or a finished ad goes through Revive back into the battle, while a refusal or the end of
 * the time goes through btn_NoClick and gives it up. `first` ties these together: it is set while
 * the question is open, and each answer clears it so that the countdown cannot answer again.
 */
#include "src/ui/FailPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/core/AudioManager.h"
#include "src/game/GameManager.h"
#include "src/save/SaveData.h"
#include "src/services/LogServerManager.h"
#include "src/services/tamiroLogManager.h"
#include "src/shooting/WeaponScript.h"
#include "src/ui/StagePanel.h"
#include "src/ui/UIManager.h"

namespace reef {

namespace {

// PopPanel finds a panel by its object's name, so this has to match the battle panel's instance,
// suffix included.
constexpr const char* kBattlePanelName = "BattlePanel(Clone)";
constexpr const char* kCasualMode = "休闲模式";

}  // namespace

void FailPanel::Reflect(engine::TypeBuilder<FailPanel>& t) {
    t.Base<UIBase>()
        .Field("btn_Yes", &FailPanel::btn_Yes)
        .Field("btn_No", &FailPanel::btn_No)
        .Field("btn_Free", &FailPanel::btn_Free)
        .Field("showtime", &FailPanel::showtime)
        .Field("lasttimetext", &FailPanel::lasttimetext);
}

void FailPanel::Awake() {
    UIBase::Awake();
    engine::Ref<FailPanel> self(this);
    // Shared by the three buttons: a missing button is skipped, and the panel is looked up through
    // its Ref at the click, so a click after it is gone does nothing.
    auto bind = [&self](engine::Button* button, void (FailPanel::*handler)()) {
        if (button == nullptr) {
            return;
        }
        button->onClick.AddListener([self, handler] {
            if (FailPanel* panel = self.get()) {
                (panel->*handler)();
            }
        });
    };
    bind(btn_Yes.get(), &FailPanel::btn_YesClick);
    bind(btn_No.get(), &FailPanel::btn_NoClick);
    bind(btn_Free.get(), &FailPanel::btn_FreeClick);
}

void FailPanel::OnEnter() {
    UIBase::OnEnter();
    SetData();
    lasttime = kCountdownSeconds;
    first = true;
    // Decided again on each entry, because the count of used revives is kept in GameManager and
    // not in this panel.
    if (engine::Button* free = btn_Free.get()) {
        free->gameObject()->SetActive(FreeReviveLeft());
    }
    ShowCountdown();
    tamiroLogManager::Send(tamiro_game_button_show(adtype::复活));
}

void FailPanel::Update() {
    if (!first) {
        return;
    }
    lasttime -= static_cast<float>(world().time().deltaTime);
    ShowCountdown();
    if (lasttime <= 0) {
        first = false;
        btn_NoClick();
    }
}

void FailPanel::ShowCountdown() {
    if (engine::Image* ring = showtime.get()) {
        // The ratio starts at 10 / 5 = 2 and reaches 1 with five seconds left; from there it falls
        // below a full ring, to 0.5 at 2.5 seconds.
        ring->SetFillAmount(lasttime / kRingSeconds);
    }
    if (engine::Text* text = lasttimetext.get()) {
        // Whole seconds, halves rounded up; never a negative count.
        text->SetText(std::to_string(std::lround(std::max(lasttime, 0.0f))));
    }
}

void FailPanel::SetData() {
    // A lost battle wins no trophy, whatever the revive brings.
    GameManager::Instance()->SetGetTrophy(false);
    AudioManager::Instance()->PlaySound(AudioType::失败, 1, false);
}

void FailPanel::btn_YesClick() {
    // Stops the countdown before the ad is requested; otherwise time running out during the ad
    // would give the battle up.
    first = false;
    engine::Ref<FailPanel> self(this);
    GameManager::Instance()->ShowRewardAD(
        [self] {
            if (FailPanel* panel = self.get()) {
                panel->Ad2CallBack();
            }
        },
        adtype::复活);
}

void FailPanel::Ad2CallBack() {
    first = false;
    Revive();
    tamiroLogManager::Send(
        tamiro_game_battlemap(GameManager::Instance()->nowLevel, kBattleRevivedByAd, kCasualMode));
}

bool FailPanel::Back() {
    if (!first) {
        return false;
    }
    btn_NoClick();
    return true;
}

bool FailPanel::FreeReviveLeft() const {
    GameManager* gm = GameManager::Instance();
    // With kFreeRevives at 1 this holds only while the count is 0; a missing game manager counts
    // as no revive left.
    return gm != nullptr && gm->freeRevivesUsed < kFreeRevives;
}

void FailPanel::btn_FreeClick() {
    if (!FreeReviveLeft()) {
        // A second revive in one battle needs the ad; the button is hidden, a stale click changes nothing.
        engine::log::Warning("FailPanel: the free revive of this battle is used; only the ad revives");
        return;
    }
    GameManager::Instance()->freeRevivesUsed += 1;
    first = false;
    Revive();
    if (LogServerManager* logs = LogServerManager::Instance()) {
        logs->LogRewardAd("复活");
    }
}

// The common end of both revives; the callers do their own logging. Without a current weapon the
// bullet count is left alone, but the battle still resumes and the panel still closes. Reload is
// called only on a WeaponScript; another kind of weapon just gets its count restored.
void FailPanel::Revive() {
    GameManager* gm = GameManager::Instance();
    if (IPlayerWeapon* weapon = gm->nowWeapon.get()) {
        gm->SetBulletNumber(weapon->BulletCount());
        if (auto* script = dynamic_cast<WeaponScript*>(weapon)) {
            script->Reload();
        }
    } else {
        engine::log::Error("FailPanel: no current weapon at the revival; the bullet count stays ({})",
                           gm->BulletNumber());
    }
    gm->gameState = GameState::Battle;
    UIManager::Instance()->PopPanel(gameObject()->name());
}

// Reached from the No button, from Back and from Update when the time is up. It closes this panel
// first and then the battle panel.
void FailPanel::btn_NoClick() {
    first = false;
    UIManager* panels = UIManager::Instance();
    panels->PopPanel(gameObject()->name());
    panels->PopPanel(kBattlePanelName);
    GameManager* gm = GameManager::Instance();
    gm->FailBackToMain();
    if (LogServerManager* logs = LogServerManager::Instance()) {
        logs->LogMissionPassEvent(std::to_string(gm->nowLevel), 0);
    }
    // Until the free weapon has been taken, giving up sets the stage panel's flag for the offer.
    // GetFreeWeapon::changeweapon sets the saved flag, which closes this branch.
    if (!SaveData::Instance().getfreeweapon) {
        if (StagePanel* stages = StagePanel::Instance.get()) {
            stages->getfreeweapon = 1;
        }
    }
    tamiroLogManager::Send(tamiro_game_battlemap(gm->nowLevel, kBattleGaveUp, kCasualMode));
}

}  // namespace reef
