/*
 * Offers stamina in return for a rewarded ad. The yes button asks the game manager for the ad, and
 * its callback adds the points to the save, refreshes the menu and closes the panel. The close
 * button and the background both leave without a reward.
 */
#include "src/ui/GetStrengthPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/AudioManager.h"
#include "src/game/GameManager.h"
#include "src/save/SaveData.h"
#include "src/services/LogServerManager.h"
#include "src/services/tamiroLogManager.h"
#include "src/ui/GameSwitches.h"
#include "src/ui/PanelButtons.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"

namespace reef {

void GetStrengthPanel::Reflect(engine::TypeBuilder<GetStrengthPanel>& t) {
    t.Base<UIBase>()
        .Field("close", &GetStrengthPanel::close)
        .Field("yes", &GetStrengthPanel::yes)
        .Field("bg", &GetStrengthPanel::bg)
        .Field("titel", &GetStrengthPanel::titel)
        .Field("tex", &GetStrengthPanel::tex);
}

void GetStrengthPanel::Awake() {
    UIBase::Awake();
    OnClick(yes.get(), this, &GetStrengthPanel::clicked);
    OnClick(close.get(), this, &GetStrengthPanel::closepanel);
    OnClick(bg.get(), this, &GetStrengthPanel::closepanel);
}

void GetStrengthPanel::OnEnter() {
    UIBase::OnEnter();
    tamiroLogManager::Send(tamiro_game_button_show(adtype::体力获取));
}

void GetStrengthPanel::clicked() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    // The menu can be open with no stage scene loaded; the click then only logs an error and the
    // panel stays open.
    GameManager* gm = LiveGameManager(world());
    if (gm == nullptr) {
        engine::log::Error("GetStrengthPanel: no game manager to ask for the ad");
        return;
    }
    // The ad's callback comes after this method has returned, so it holds a Ref and acts only if
    // the panel still exists.
    engine::Ref<GetStrengthPanel> self(this);
    gm->ShowRewardAD(
        [self] {
            if (self.alive()) {
                self->adcallbake();
            }
        },
        adtype::体力获取);
}

void GetStrengthPanel::adcallbake() {
    UIController* menu = world().FindObjectOfType<UIController>();
    // The menu's own limit wins; the constant serves when no menu is found.
    const int cap = menu != nullptr ? menu->maxstrength : kStaminaCap;
    // With a cap of 30, a player at 35 keeps 35: min gives 30, and max then picks the old value.
    SaveData& save = SaveData::Instance();
    // Ten points, but never past the cap (a reward at 25 makes 30, not 35); above it already, none taken.
    save.strength = std::max(save.strength, std::min(save.strength + kReward, cap));
    save.MarkChanged();
    if (menu != nullptr) {
        menu->UpdateStrength();
    }
    UIManager::Instance()->PopPanel(gameObject()->name());
    // The reward is already stored here, so a missing log service costs only the log entry.
    if (LogServerManager* logs = LogServerManager::Instance()) {
        logs->LogRewardAd("恢复体力");
    }
}

void GetStrengthPanel::closepanel() {
    ClosePanel(*this);
}

}  // namespace reef
