#pragma once
// The main menu: the home panels switched by the bottom bar, the money, name,
// rank, flag and stamina displays, and the menu's global services (money
// gain with the coin burst, tips, hiding and showing the bottom bar, the
// game-failed overlay).

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/core/MonoSingleton.h"
#include "src/ports/IBulletRefill.h"
#include "src/ports/IMainMenu.h"
#include "src/save/SaveData.h"
#include "src/ui/UIBase.h"
#include "src/ui/UIPanelType.h"

namespace reef {

class SaveData;

class UIController : public MonoSingleton<UIController>, public IMainMenu, public IBulletRefill {
public:
    // Index: 0 fish bowl and shop, 1 stage selection, 2 weapon shop, 3 unused,
    // 4 catalogue viewer, 5 settings. A home panel's panel component sits on its parent.
    std::vector<engine::Ref<engine::GameObject>> list_HomePanel;

    engine::Ref<engine::GameObject> btn_Stage;
    engine::Ref<engine::GameObject> btn_Weapon;
    engine::Ref<engine::GameObject> btn_Trophy;
    engine::Ref<engine::GameObject> btn_setting;
    engine::Ref<engine::GameObject> btn_Rank;
    engine::Ref<engine::GameObject> btn_PlayerInfo;
    engine::Ref<engine::GameObject> btn_spirit;
    engine::Ref<engine::Button> Illustrated;
    engine::Ref<engine::Button> Illustrated2;

    engine::Ref<engine::Text> text_Money;
    engine::Ref<engine::Text> text_PlayerName;
    engine::Ref<engine::Text> text_Rank;
    engine::Ref<engine::Image> image_Country;
    std::vector<std::string> list_County;  // flag sprite names by country number
    engine::Ref<engine::Text> Strength;
    // The time left to the next stamina point ("09:59"), or that stamina is full.
    engine::Ref<engine::Text> StrengthTime;

    engine::Ref<engine::RectTransform> tr_Select;
    engine::Ref<engine::RectTransform> tr_DownPanel;
    // The top bar (money, name, stamina): it leaves upwards with the bottom bar for a battle.
    engine::Ref<engine::RectTransform> tr_TopPanel;
    engine::Ref<engine::GameObject> item_AddMoneyTween;
    engine::Ref<engine::Transform> tr_AddMoneyPanel;

    engine::Ref<engine::CanvasGroup> M_GameFailedCanvasGroup;
    engine::Ref<engine::Image> M_GameFailedImage;
    engine::Ref<engine::Image> M_FailImage;

    // The full-screen black the stage panel fades in and out around a scene switch.
    engine::Ref<engine::Image> blackBg;

    engine::Ref<engine::RawImage> rawImage_Trophy;
    engine::Ref<engine::ParticleSystem> Guang;

    engine::Ref<engine::GameObject> LastClick;
    engine::Ref<engine::GameObject> LastOpen;

    // Stamina: one point per `addmin` minutes of wall time, up to `maxstrength`.
    int addmin = 10;
    int maxstrength = kStaminaCap;
    double dat = 0;  // seconds since the last point, this frame
    double min = 0;  // the same in minutes

    // The stage selection panel (it carries the black backdrop that slides with the bar).
    engine::Ref<UIBase> StagePanel;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The panel component of a home panel (ShopPanel, TrophyPanel, StagePanel,
    // WeaponPanel, HookPanel, SettingPanel); null for every other type.
    UIBase* GetPanel(UIPanelType type) const;

    // Adds money to the save record and plays a coin burst of `count` coins.
    void AddMoney(int amount, int count) override;
    void ShowTips(std::string text);
    // Slide the bottom bar (and the stage backdrop) out or back in over `seconds`.
    void HideDownPanel(float seconds);
    void ShowDownPanel(float seconds) override;
    void GameFailedExit() override;
    void ShowBusy() override;
    bool AwaitingAnswer() const override;
    // --- the rest of what the game manager asks of the menu ---
    void PopPanel(const std::string& objectName) override;
    void ActivateHomePanel(int index) override;
    // --- what the stage screen's special-bullet counters ask of the menu ---
    void OpenRefill(int slot) override;
    // Wait for the menu, then ask for a rating.
    void ShowRate();
    // Wait for a trophy and the menu, then show it flying into the trophy button.
    void ShowTrophy(int index);

    // Menu bar handlers (bound to the buttons at creation; public so scenes can bind more).
    void OnStageClick(engine::GameObject* button);
    void OnWeaponClick(engine::GameObject* button);
    void OnTrophyClick(engine::GameObject* button);
    void OnSettingClick(engine::GameObject* button);
    void OnRankClick(engine::GameObject* button);
    void OnPlayerInfoClick(engine::GameObject* button);
    void OnSpiritClick(engine::GameObject* button);
    void OnIllustratedClick();
    void OnAirdropClick();
    void OnOnlineRevenueClick();

    void MenuBtnOpen(engine::GameObject* homePanel);
    void anim_MenuBtnClick(engine::GameObject* button);

    // Runs the stamina step once (every frame does); public for tests and tools.
    void UpdateStrength();
    // Starts the menu music again when a scene load took the sound player with it.
    void KeepMenuMusic();
    // Whether the menu's bars are in (false from the play button until the way back).
    bool menuShown() const { return menuShown_; }
    // Whether home panel `index` is the one shown.
    bool IsHomePanelOpen(size_t index) const {
        return LastOpen.alive() && LastOpen.get() == HomePanel(index) && LastOpen->activeSelf();
    }
    // Esc: answers no to a question, resumes a pause, pauses a battle, closes a pop-up that a
    // tap beside it closes, and at home asks before quitting.
    void OnEscape();

    static void Reflect(engine::TypeBuilder<UIController>& t);

private:
    void OnSaveChanged(SaveData& record, const std::string& property);
    void ShowMoney(int money);
    void ShowFlag(int country);
    void ShowStrengthTime(int strength);
    void HideFailedOverlay();
    void Slide(engine::RectTransform* rt, glm::vec2 to, float seconds);
    // Where a sliding bar rests while shown: its place before it first slid away.
    glm::vec2 RestingPosition(engine::RectTransform* rt);
    // The bars that leave for a battle, each with where it goes when hidden.
    std::vector<std::pair<engine::RectTransform*, glm::vec2>> SlidingBars() const;
    engine::GameObject* HomePanel(size_t index) const;
    engine::Routine RateRoutine();
    engine::Routine TrophyRoutine();

    bool listening_ = false;
    bool warnedAddmin_ = false;
    // ShowRate was asked and the question is not on the stack yet.
    bool ratePending_ = false;
    // The menu's bars are in: off from the play button until the way back.
    bool menuShown_ = true;
    std::vector<std::pair<engine::Ref<engine::RectTransform>, glm::vec2>> resting_;
};

}  // namespace reef
