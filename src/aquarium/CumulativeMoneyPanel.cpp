/*
 * Shows the waiting income and pays it out once or three times over, then closes itself. The plain
 * button pays at once, while the triple one only asks for an ad and pays from the callback. Both
 * end in Pay, which empties the income in the save record, the state this panel shares with the
 * bowl.
 */
#include "src/aquarium/CumulativeMoneyPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/core/AudioManager.h"
#include "src/game/GameManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/services/LogServerManager.h"
#include "src/services/tamiroEvents.h"
#include "src/services/tamiroLogManager.h"
#include "src/ui/BindClick.h"
#include "src/ui/UIManager.h"

namespace reef {

void CumulativeMoneyPanel::Reflect(engine::TypeBuilder<CumulativeMoneyPanel>& t) {
    t.Base<UIBase>()
        .Field("close", &CumulativeMoneyPanel::close)
        .Field("getdouble", &CumulativeMoneyPanel::getdouble)
        .Field("getmoney", &CumulativeMoneyPanel::getmoney)
        .Field("money", &CumulativeMoneyPanel::money);
}

void CumulativeMoneyPanel::Awake() {
    UIBase::Awake();
    BindClick(close.get(), this, &CumulativeMoneyPanel::CloseClick);
    BindClick(getdouble.get(), this, &CumulativeMoneyPanel::Triple);
    BindClick(getmoney.get(), this, &CumulativeMoneyPanel::Collect);
}

void CumulativeMoneyPanel::OnEnter() {
    UIBase::OnEnter();
    if (engine::Text* label = money.get()) {
        label->SetText("+" + fmt::format("{:.0f}", SaveData::Instance().CumulativeMoney));
    }
    tamiroLogManager::Send(tamiro_game_button_show(adtype::放置多倍奖励));
}

void CumulativeMoneyPanel::Pay(int times) {
    SaveData& save = SaveData::Instance();
    // Whole coins; the waiting income is never below zero, so this never takes money away.
    const int amount = static_cast<int>(std::trunc(save.CumulativeMoney)) * times;
    // Emptied in the same step as it is paid, so a second call finds 0 and pays nothing. With
    // 120.7 waiting, Collect pays 120 and TripleReward 360; the fraction is dropped.
    save.CumulativeMoney = 0;
    save.MarkChanged();
    Port<IMainMenu>(world()).AddMoney(amount, kCoins);
}

void CumulativeMoneyPanel::Collect() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    Pay(1);
    closethis();
}

void CumulativeMoneyPanel::Triple() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    // Nothing is paid yet and the panel stays open. The callback holds a Ref, not a bare pointer,
    // because the panel may be gone when the ad ends; then the income stays waiting.
    GameManager::Instance()->ShowRewardAD(
        [self = engine::Ref<CumulativeMoneyPanel>(this)] {
            if (CumulativeMoneyPanel* panel = self.get()) {
                panel->TripleReward();
            }
        },
        adtype::放置多倍奖励);
}

void CumulativeMoneyPanel::TripleReward() {
    Pay(3);
    if (LogServerManager* logs = LogServerManager::Instance()) {
        // The log server's reports group rewarded ads by this text.
        logs->LogRewardAd("三倍收益");
    }
    closethis();
}

void CumulativeMoneyPanel::CloseClick() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    closethis();
}

void CumulativeMoneyPanel::closethis() {
    // Panels are popped by name, so this relies on the object's name being the one the manager
    // knows.
    UIManager::Instance()->PopPanel(gameObject()->name());
}

}  // namespace reef
