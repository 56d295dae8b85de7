/*
 * Wires the side buttons to what they open and works out each frame which of them show. Awake
 * attaches the click handlers: three are answered here, two are passed on to the UIController.
 * Update asks the menu and the game manager where the player is, switches the whole row, and then
 * sets the two buttons tied to the test switch. Nothing is remembered between frames.
 */
#include "src/ui/SideButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/AudioManager.h"
#include "src/game/GameManager.h"
#include "src/ui/GameSwitches.h"
#include "src/ui/PanelButtons.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"

namespace reef {

namespace {
constexpr size_t kStagePage = 1;

// Writes the active flag only when it differs, so Update can call this every frame; a button not
// set in the scene is skipped.
void Show(engine::Button* button, bool shown) {
    if (button != nullptr && button->gameObject()->activeSelf() != shown) {
        button->gameObject()->SetActive(shown);
    }
}
}  // namespace

void SideButtons::Reflect(engine::TypeBuilder<SideButtons>& t) {
    t.Field("row", &SideButtons::row)
        .Field("btn_LuckyWheel", &SideButtons::btn_LuckyWheel)
        .Field("btn_Turntable", &SideButtons::btn_Turntable)
        .Field("btn_Airdrop", &SideButtons::btn_Airdrop)
        .Field("btn_OnlineRevenue", &SideButtons::btn_OnlineRevenue)
        .Field("btn_DailyGift", &SideButtons::btn_DailyGift)
        .Field("turntable", &SideButtons::turntable);
}

void SideButtons::Awake() {
    OnClick(btn_LuckyWheel.get(), this, &SideButtons::OnLuckyWheelClick);
    OnClick(btn_Turntable.get(), this, &SideButtons::OnTurntableClick);
    OnClick(btn_DailyGift.get(), this, &SideButtons::OnDailyGiftClick);
    engine::Ref<SideButtons> self(this);
    auto toMenu = [self](engine::Button* button, void (UIController::*handler)()) {
        if (button == nullptr) {
            return;
        }
        // The menu is looked up at the click, not here, so it may appear or be replaced after
        // Awake; without one the click does nothing.
        button->onClick.AddListener([self, handler] {
            if (!self.alive()) {
                return;
            }
            if (UIController* menu = self->world().FindObjectOfType<UIController>()) {
                (menu->*handler)();
            }
        });
    };
    toMenu(btn_Airdrop.get(), &UIController::OnAirdropClick);
    toMenu(btn_OnlineRevenue.get(), &UIController::OnOnlineRevenueClick);
}

void SideButtons::Update() {
    UIController* menu = world().FindObjectOfType<UIController>();
    GameManager* gm = LiveGameManager(world());
    // With no game manager in the world the player counts as being in the menu.
    const bool atHome = menu != nullptr && menu->menuShown() && menu->IsHomePanelOpen(kStagePage) &&
                        (gm == nullptr || gm->gameState == GameState::Menu);
    if (engine::GameObject* r = row.get(); r != nullptr && r->activeSelf() != atHome) {
        r->SetActive(atHome);
    }
    // While the row is hidden the two buttons keep their last state; the Update that shows the row
    // again also sets them.
    if (!atHome) {
        return;
    }
    const bool testing = gm != nullptr && gm->isceshi();
    Show(btn_LuckyWheel.get(), testing);
    Show(btn_Airdrop.get(), testing);
}

void SideButtons::OnLuckyWheelClick() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PushPanel(UIPanelType::LuckyWheelPanel);
}

void SideButtons::OnTurntableClick() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    if (TurntablePanel* t = turntable.get()) {
        t->show();
    } else {
        engine::log::Error("SideButtons {}: no turntable pop-up in the scene", path());
    }
}

void SideButtons::OnDailyGiftClick() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PushPanel(UIPanelType::DailyGiftPanel);
}

}  // namespace reef
