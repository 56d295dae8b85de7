/*
 * Shows the revenue held by the game manager and pays it out through the main menu's port. Both
 * payout buttons end in Collect, which empties the revenue, hands over money and coins, then pops
 * the panel by its object's name. The close button skips Collect, so the revenue stays.
 */
#include "src/ui/OnlineRevenuePanel.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "src/core/AudioManager.h"
#include "src/game/GameManager.h"
#include "src/ports/IMainMenu.h"
#include "src/ports/Ports.h"
#include "src/ui/GameSwitches.h"
#include "src/ui/PanelButtons.h"
#include "src/ui/UIManager.h"

namespace reef {

void OnlineRevenuePanel::Reflect(engine::TypeBuilder<OnlineRevenuePanel>& t) {
    t.Base<UIBase>()
        .Field("btn_AD", &OnlineRevenuePanel::btn_AD)
        .Field("btn_No", &OnlineRevenuePanel::btn_No)
        .Field("btn_Close", &OnlineRevenuePanel::btn_Close)
        .Field("text_Money", &OnlineRevenuePanel::text_Money);
}

void OnlineRevenuePanel::Awake() {
    UIBase::Awake();
    OnClick(btn_AD.get(), this, &OnlineRevenuePanel::btn_YesClick);
    OnClick(btn_No.get(), this, &OnlineRevenuePanel::btn_NoClick);
    ClosesPanel(btn_Close.get(), this);
}

void OnlineRevenuePanel::OnEnter() {
    UIBase::OnEnter();
    GameManager* gm = LiveGameManager(world());
    if (engine::Text* money = text_Money.get()) {
        money->SetText(std::to_string(gm != nullptr ? gm->OnlineRevenue : 0));
    }
    if (engine::Button* twice = btn_AD.get()) {
        twice->gameObject()->SetActive(TestSwitchOn(world()));
    }
}

void OnlineRevenuePanel::btn_NoClick() {
    Collect(1, kCoins);
}

void OnlineRevenuePanel::btn_YesClick() {
    // The button is shown or hidden only on entry, so a switch turned off since then still blocks
    // the double here.
    if (!TestSwitchOn(world())) {
        return;
    }
    Collect(2, kDoubleCoins);
}

void OnlineRevenuePanel::Collect(int multiplier, int coins) {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    GameManager* gm = LiveGameManager(world());
    // Nothing grown (or collected already while the panel closes): it still closes.
    if (gm != nullptr && gm->OnlineRevenue > 0) {
        // Widened before multiplying and cut to the int range afterwards: 1,500,000,000 doubled is
        // 3,000,000,000, paid as 2,147,483,647.
        const long long pay = static_cast<long long>(gm->OnlineRevenue) * multiplier;
        // Emptied before paying, so a second click finds 0 and adds neither money nor coins.
        gm->OnlineRevenue = 0;
        Port<IMainMenu>(world()).AddMoney(static_cast<int>(std::min<long long>(pay, INT_MAX)), coins);
    }
    UIManager::Instance()->PopPanel(gameObject()->name());
}

}  // namespace reef
