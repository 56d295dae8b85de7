/*
 * Runs the main menu: tabs swap home pages, other buttons push panels, labels follow the save,
 * stamina grows with the clock, and the bars slide away and back. Awake installs the ports and
 * hooks the buttons; Start subscribes to save changes and tips, and OnDestroy undoes both steps.
 * AddMoney writes to the save, and the counter is redrawn when the save reports a change. LastOpen
 * is the page on show and must be set before Start, which hides the others. menuShown_ tells the
 * music check and the Esc handling whether the menu is up.
 */
#include "src/ui/UIController.h"
#include "src/shooting/PadControls.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "src/core/AudioManager.h"
#include "src/core/EventCenter.h"
#include "src/core/GameObjectPool.h"
#include "src/core/UIEventListener.h"
#include "src/data/DataManager.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "src/shooting/GUNController.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/ConfirmPanel.h"
#include "src/ui/FailPanel.h"
#include "src/ui/GameSwitches.h"
#include "src/ui/JuHuaPanel.h"
#include "src/ui/MenuHooks.h"
#include "src/ui/PausePanel.h"
#include "src/ui/RewardAdCard.h"
#include "src/ui/ShowArrow.h"
#include "src/ui/StagePanel.h"
#include "src/ui/SuccessPanel.h"
#include "src/ui/TipsPanel.h"
#include "src/ui/UIManager.h"

namespace reef {

namespace {
// Where the bar and the stage backdrop go when hidden, in canvas units.
constexpr glm::vec2 kDownPanelHidden{0.0f, -300.0f};
constexpr glm::vec2 kTopPanelHidden{0.0f, 300.0f};
constexpr double kSecondsPerMinute = 60.0;

// The stage scene's game manager, if one is loaded; never made from here.
GameManager* CurrentGameManager() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? LiveGameManager(*world) : nullptr;
}
// No game manager counts as being at the menu, so a wait for this state also ends when no stage
// scene has one.
bool IsMenuState() {
    GameManager* gm = CurrentGameManager();
    return gm == nullptr || gm->gameState == GameState::Menu;
}
// Here a missing game manager means no: TrophyRoutine keeps waiting until there is one that
// reports a trophy.
bool HasTrophy() {
    GameManager* gm = CurrentGameManager();
    return gm != nullptr && gm->GetTrophy();
}
void NotRenderScene() {
    if (WaveManager* waves = WaveManager::instance()) {
        waves->NotRenderScene();
    }
}
void DoRenderScene() {
    if (WaveManager* waves = WaveManager::instance()) {
        waves->DoRenderScene();
    }
}
}  // namespace

void UIController::Reflect(engine::TypeBuilder<UIController>& t) {
    t.Field("list_HomePanel", &UIController::list_HomePanel)
        .Field("btn_Stage", &UIController::btn_Stage)
        .Field("btn_Weapon", &UIController::btn_Weapon)
        .Field("btn_Trophy", &UIController::btn_Trophy)
        .Field("btn_setting", &UIController::btn_setting)
        .Field("btn_Rank", &UIController::btn_Rank)
        .Field("btn_PlayerInfo", &UIController::btn_PlayerInfo)
        .Field("btn_spirit", &UIController::btn_spirit)
        .Field("Illustrated", &UIController::Illustrated)
        .Field("Illustrated2", &UIController::Illustrated2)
        .Field("text_Money", &UIController::text_Money)
        .Field("text_PlayerName", &UIController::text_PlayerName)
        .Field("text_Rank", &UIController::text_Rank)
        .Field("image_Country", &UIController::image_Country)
        .Field("list_County", &UIController::list_County)
        .Field("Strength", &UIController::Strength)
        .Field("StrengthTime", &UIController::StrengthTime)
        .Field("tr_Select", &UIController::tr_Select)
        .Field("tr_DownPanel", &UIController::tr_DownPanel)
        .Field("tr_TopPanel", &UIController::tr_TopPanel)
        .Field("item_AddMoneyTween", &UIController::item_AddMoneyTween)
        .Field("tr_AddMoneyPanel", &UIController::tr_AddMoneyPanel)
        .Field("M_GameFailedCanvasGroup", &UIController::M_GameFailedCanvasGroup)
        .Field("M_GameFailedImage", &UIController::M_GameFailedImage)
        .Field("M_FailImage", &UIController::M_FailImage)
        .Field("rawImage_Trophy", &UIController::rawImage_Trophy)
        .Field("Guang", &UIController::Guang)
        .Field("blackBg", &UIController::blackBg)
        .Field("addmin", &UIController::addmin)
        .Field("maxstrength", &UIController::maxstrength)
        .Field("StagePanel", &UIController::StagePanel);
}

// An index past the end gives null just as an empty entry does, so the fixed page numbers used
// below also work with a shorter list.
engine::GameObject* UIController::HomePanel(size_t index) const {
    return index < list_HomePanel.size() ? list_HomePanel[index].get() : nullptr;
}

void UIController::Awake() {
    InstallPort<IMainMenu>(world(), this);
    InstallPort<IBulletRefill>(world(), this);
    // The starting state matches a click on the stage button, with page 1 open. Start relies on it
    // when it puts the other pages away.
    LastClick = btn_Stage;
    LastOpen = HomePanel(1);
    struct Binding {
        engine::GameObject* button;
        void (UIController::*handler)(engine::GameObject*);
    };
    const Binding bindings[] = {
        {btn_Stage.get(), &UIController::OnStageClick},
        {btn_Weapon.get(), &UIController::OnWeaponClick},
        {btn_Trophy.get(), &UIController::OnTrophyClick},
        {btn_setting.get(), &UIController::OnSettingClick},
        {btn_Rank.get(), &UIController::OnRankClick},
        {btn_PlayerInfo.get(), &UIController::OnPlayerInfoClick},
        {btn_spirit.get(), &UIController::OnSpiritClick},
    };
    // A button left empty in the template is skipped, and the rest still work.
    for (const Binding& b : bindings) {
        if (b.button != nullptr) {
            UIEventListener::GET(b.button)->OnClick += UIEventProxy(this, b.handler);
        }
    }
    // These two are Button components with their own listeners. OnDestroy does not take the
    // listeners off, so each holds a Ref and checks it at the click.
    for (engine::Button* button : {Illustrated.get(), Illustrated2.get()}) {
        if (button != nullptr) {
            button->onClick.AddListener([self = engine::Ref<UIController>(this)] {
                if (self.alive()) {
                    self->OnIllustratedClick();
                }
            });
        }
    }
}

void UIController::Start() {
    SaveData& save = SaveData::Instance();
    // OnDestroy removes this with a CallBack built from the same object and method, so a change of
    // handler has to be made in both places.
    save.PropertyChanged += CallBack<SaveData&, const std::string&>(this, &UIController::OnSaveChanged);
    EventCenter::AddListener(EventTypeEnum::ShowTips, CallBack<std::string>(this, &UIController::ShowTips));
    // Set once both subscriptions are in, so a controller destroyed before its Start does not try
    // to remove what it never added.
    listening_ = true;
    // The first values are written directly; ShowMoney would make the counter pulse as if money
    // had just come in.
    if (text_Money.alive()) {
        text_Money->SetText(std::to_string(save.Money()));
    }
    if (text_PlayerName.alive()) {
        text_PlayerName->SetText(save.PlayerName());
    }
    if (text_Rank.alive()) {
        text_Rank->SetText("NO." + std::to_string(save.NowRank()));
    }
    ShowFlag(save.Country());
    AudioManager::Instance();
    SaveData2::Instance();
    // The game opens on the stage page; a home page whose template arrives shown
    // (the weapon shop builds itself awake, to grant the first gun) is put away.
    for (size_t i = 0; i < list_HomePanel.size(); ++i) {
        engine::GameObject* page = HomePanel(i);
        if (page != nullptr && page != LastOpen.get()) {
            page->SetActive(false);
        }
    }
}

void UIController::OnDestroy() {
    MonoSingleton<UIController>::OnDestroy();
    // The ports come out before the listening_ test because Awake installed them, whether or not
    // Start ever ran.
    UninstallPort<IMainMenu>(world(), this);
    UninstallPort<IBulletRefill>(world(), this);
    if (!listening_) {
        return;
    }
    listening_ = false;
    // Null when no save is loaded; there is then no record to unsubscribe from.
    if (SaveData* save = SaveData::Loaded()) {
        save->PropertyChanged -= CallBack<SaveData&, const std::string&>(this, &UIController::OnSaveChanged);
    }
    try {
        EventCenter::RemoveListener(EventTypeEnum::ShowTips,
                                    CallBack<std::string>(this, &UIController::ShowTips));
    } catch (const EventCenterError& e) {
        // The bus was reset under us (a new game in the same process): nothing left to remove.
        engine::log::Warning("UIController: {}", e.what());
    }
}

// Properties are matched by their names as text, so a renamed one would silently stop updating its
// label. Unlisted names are ignored. Stamina needs no branch here, as UpdateStrength redraws it
// every frame.
void UIController::OnSaveChanged(SaveData& record, const std::string& property) {
    if (property == "Money") {
        ShowMoney(record.Money());
    } else if (property == "PlayerName") {
        if (text_PlayerName.alive()) {
            text_PlayerName->SetText(record.PlayerName());
        }
    } else if (property == "Country") {
        ShowFlag(record.Country());
    } else if (property == "NowRank") {
        if (text_Rank.alive()) {
            text_Rank->SetText("NO." + std::to_string(record.NowRank()));
        }
    }
}

void UIController::ShowMoney(int money) {
    if (!text_Money.alive()) {
        return;
    }
    engine::Transform* tr = text_Money->transform();
    auto& tweens = world().Service<engine::Tweens>();
    // Ends a pulse that is still running. Otherwise two quick payments would leave two tweens
    // pulling the same scale in different directions.
    tweens.Kill(tr);
    // A pulse: up to 0.6, back to the counter's resting 0.5.
    engine::Ref<engine::Transform> target(tr);
    tweens.Scale(tr, glm::vec3(0.6f), 0.1f).OnComplete([target, this] {
        if (target.alive()) {
            world().Service<engine::Tweens>().Scale(target.get(), glm::vec3(0.5f), 0.1f);
        }
    });
    // The number changes at once and does not wait for the pulse.
    text_Money->SetText(std::to_string(money));
}

void UIController::ShowFlag(int country) {
    if (!image_Country.alive()) {
        return;
    }
    // A number outside the list leaves the flag already on show in place. The sign is tested
    // before the cast, which would turn -1 into a huge index.
    if (country < 0 || static_cast<size_t>(country) >= list_County.size()) {
        engine::log::Warning("UIController: country number {} has no flag (list_County holds {})", country,
                             list_County.size());
        return;
    }
    image_Country->sprite = list_County[static_cast<size_t>(country)];
}

// Finds the panel that belongs to a home page: the type is mapped to a place in list_HomePanel,
// and the UIBase is looked up on that page's parent, not on the page itself. ShopPanel and
// TrophyPanel share place 0. The answer is null for a type without a place, an empty entry, a page
// without a parent, or a parent that has no UIBase.
UIBase* UIController::GetPanel(UIPanelType type) const {
    size_t index = 0;
    switch (type) {
        case UIPanelType::ShopPanel:
        case UIPanelType::TrophyPanel:
            index = 0;
            break;
        case UIPanelType::StagePanel:
            index = 1;
            break;
        case UIPanelType::WeaponPanel:
            index = 2;
            break;
        case UIPanelType::HookPanel:
            index = 4;
            break;
        case UIPanelType::SettingPanel:
            index = 5;
            break;
        default:
            return nullptr;
    }
    engine::GameObject* home = HomePanel(index);
    if (home == nullptr || home->transform()->parent() == nullptr) {
        return nullptr;
    }
    return home->transform()->parent()->gameObject()->GetComponent<UIBase>();
}

// Pays amount into the save and plays a burst of count coins; count has no effect on the sum. The
// burst is decoration, so the money is added even when the template or the pooled item is missing.
// A negative amount takes money away.
void UIController::AddMoney(int amount, int count) {
    if (item_AddMoneyTween.alive()) {
        engine::GameObject* item =
            GameObjectPool::Instance()->CreateObject(item_AddMoneyTween.get(), tr_AddMoneyPanel.get());
        if (item != nullptr) {
            AudioManager::Instance()->PlaySound(AudioType::获得钱);
            // The burst reads its coin count when it is activated: set it while the item is off.
            item->SetActive(false);
            if (auto* burst = item->GetComponent<ICoinBurst>()) {
                burst->SetItemCount(count);
            }
            engine::Transform* tr = item->transform();
            // A pooled item may still carry the place, turn and size of its last use, so all three
            // are reset before it is moved.
            tr->SetLocalPosition(glm::vec3(0.0f));
            tr->SetLocalRotation(glm::quat(1, 0, 0, 0));
            tr->SetLocalScale(glm::vec3(1.0f));
            // The burst starts from the selected object, such as the button just pressed. With
            // nothing selected it stays at the origin of its panel.
            if (engine::UiSystem* ui = world().FindService<engine::UiSystem>()) {
                if (engine::GameObject* selected = ui->currentSelectedGameObject()) {
                    tr->SetPosition(selected->transform()->position());
                }
            }
            // Switched on last, when both the coin count and the position are in place.
            item->SetActive(true);
        }
    } else {
        engine::log::Warning(
            "UIController.AddMoney: no coin burst template item_AddMoneyTween; the money is only added");
    }
    SaveData& save = SaveData::Instance();
    // Summed in 64 bits and then clamped: 2147483000 plus 1000 would overflow an int, and here it
    // stops at 2147483647.
    const long long sum = static_cast<long long>(save.Money()) + amount;
    save.SetMoney(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

void UIController::ShowTips(std::string text) {
    // Messages sent in the game's own Chinese words are shown in the player's language.
    TipsPanel::tipsStr = DataManager::Instance()->GetLocalName(text);
    // Comes after tipsStr is set, because the toast copies that string into its text on entering.
    UIManager::Instance()->PushTips(UIPanelType::TipsPanel, false);
}

// Moves a bar to a position over the given seconds, or at once when they are 0 or less. A missing
// bar is ignored.
void UIController::Slide(engine::RectTransform* rt, glm::vec2 to, float seconds) {
    if (rt == nullptr) {
        return;
    }
    auto& tweens = world().Service<engine::Tweens>();
    // Needed before the jump as well: a slide still running would go on writing the position and
    // pull the bar away again.
    tweens.Kill(rt);
    if (seconds <= 0) {
        rt->SetAnchoredPosition(to);
        return;
    }
    tweens.To<glm::vec2>([rt] { return rt->anchoredPosition(); },
                         [rt](const glm::vec2& v) { rt->SetAnchoredPosition(v); }, to, seconds, rt);
}

// Notes a bar's position the first time it is asked about and gives that same answer from then on.
// The first call must therefore come while the bar is at rest; one made in the middle of a slide
// would fix a wrong place for good. Entries whose rect has gone are dropped on the way.
glm::vec2 UIController::RestingPosition(engine::RectTransform* rt) {
    std::erase_if(resting_, [](const auto& entry) { return !entry.first.alive(); });
    for (const auto& [rect, position] : resting_) {
        if (rect.get() == rt) {
            return position;
        }
    }
    resting_.emplace_back(rt, rt->anchoredPosition());
    return rt->anchoredPosition();
}

// Slides the bars out and pauses the music. Clearing menuShown_ also keeps KeepMenuMusic from
// starting it again and Esc from offering to quit.
void UIController::HideDownPanel(float seconds) {
    menuShown_ = false;
    AudioManager::Instance()->PauseBGM();
    for (const auto& [rt, hidden] : SlidingBars()) {
        // Called for what it records, not for its result: the resting place must be known before
        // the first slide moves the bar, or ShowDownPanel could not bring it back.
        RestingPosition(rt);
        Slide(rt, hidden, seconds);
    }
}

void UIController::ShowDownPanel(float seconds) {
    menuShown_ = true;
    AudioManager::Instance()->ChangeBgm(AudioType::鱼缸BGM);
    // Each bar goes back to where the layout put it, not to the origin: the stage
    // backdrop sits above the bottom bar.
    for (const auto& [rt, hidden] : SlidingBars()) {
        Slide(rt, RestingPosition(rt), seconds);
    }
    // A return to the menu also takes down the overlay that GameFailedExit put up.
    HideFailedOverlay();
}

// Pairs each bar with the position it hides at: the stage backdrop and the bottom bar at y -300,
// the top bar at y 300. The list is built anew at each call and leaves out bars that are missing,
// so hiding and showing work on the same set.
std::vector<std::pair<engine::RectTransform*, glm::vec2>> UIController::SlidingBars() const {
    std::vector<std::pair<engine::RectTransform*, glm::vec2>> bars;
    // The namespace is needed: inside this class, plain StagePanel names the member and not the
    // type.
    if (auto* stage = dynamic_cast<reef::StagePanel*>(StagePanel.get())) {
        if (engine::RectTransform* backdrop = stage->image_BlackBg.get()) {
            bars.emplace_back(backdrop, kDownPanelHidden);
        }
    }
    if (engine::RectTransform* bottom = tr_DownPanel.get()) {
        bars.emplace_back(bottom, kDownPanelHidden);
    }
    if (engine::RectTransform* top = tr_TopPanel.get()) {
        bars.emplace_back(top, kTopPanelHidden);
    }
    return bars;
}

// The reverse of GameFailedExit, part by part. Anything more that is switched on there needs its
// counterpart here.
void UIController::HideFailedOverlay() {
    if (M_GameFailedCanvasGroup.alive()) {
        M_GameFailedCanvasGroup->alpha = 0.0f;
        // Hidden, nothing of it may catch a touch: its caption sits over the aim point.
        M_GameFailedCanvasGroup->blocksRaycasts = false;
    }
    if (M_FailImage.alive()) {
        M_FailImage->SetEnabled(false);
    }
    if (M_GameFailedImage.alive()) {
        M_GameFailedImage->raycastTarget = false;
    }
}

void UIController::ShowBusy() {
    JuHuaPanel::Show(world());
}

// Shows the failure overlay and lets it catch touches. It has no timer of its own and stays until
// ShowDownPanel hides it.
void UIController::GameFailedExit() {
    if (M_GameFailedCanvasGroup.alive()) {
        M_GameFailedCanvasGroup->alpha = 1.0f;
        M_GameFailedCanvasGroup->blocksRaycasts = true;
    }
    if (M_GameFailedImage.alive()) {
        M_GameFailedImage->raycastTarget = true;
    }
    if (M_FailImage.alive()) {
        M_FailImage->SetEnabled(true);
    }
}

void UIController::Update() {
    UpdateStrength();
    KeepMenuMusic();
    const engine::Input& in = world().input();
    // The pad's B is its way back, as Esc is; its Start pauses a battle, as Esc does there.
    if (in.GetKeyDown("escape") || in.GetPadButtonDown(engine::GamepadButton::B) ||
        in.GetPadButtonDown(engine::GamepadButton::Start)) {
        OnEscape();
    }
}

// The order of the checks decides what one press does. Aiming or an open advert swallows it; after
// that the kind of the top panel chooses the answer; with no panel open and the menu up, it offers
// to quit. Panels with an answer of their own are tested before the general AutoPop branch, so
// that they are not simply popped.
void UIController::OnEscape() {
    // Held down, the finger or a trigger is aiming: Esc (or B) calls that shot off (the weapon
    // does), nothing more.
    const engine::Input& in = world().input();
    if (in.GetMouseButton(0) || in.GetKey("space") ||
        in.GetPadAxis(engine::GamepadAxis::LeftTrigger) >= pad_controls::kTriggerLetGo ||
        in.GetPadAxis(engine::GamepadAxis::RightTrigger) >= pad_controls::kTriggerLetGo) {
        return;
    }
    // The same for a gun a click keeps up (toggle-to-aim).
    if (const GUNController* gun = GUNController::Instance.get(); gun != nullptr && gun->keptUp()) {
        return;
    }
    // An advert on screen is answered on its card: Esc must not leave the panel behind it
    // (a reward paid there would make the advert's own worth nothing).
    if (auto* ads = world().FindService<RewardAdPresenter>(); ads != nullptr && ads->current() != nullptr) {
        return;
    }
    UIManager* panels = UIManager::Instance();
    UIBase* top = panels->Top();
    if (auto* question = dynamic_cast<ConfirmPanel*>(top)) {
        // Leaving a question by Esc counts as a no.
        question->Answer(false);
    } else if (auto* pause = dynamic_cast<PausePanel*>(top)) {
        pause->Resume();
    } else if (dynamic_cast<BattlePanel*>(top) != nullptr) {
        GameManager* gm = LiveGameManager(world());
        // In any other state the press does nothing, so a battle that is not running cannot be
        // paused.
        if (gm != nullptr && gm->gameState == GameState::Battle) {
            panels->PushPanel(UIPanelType::PausePanel);
        }
    } else if (auto* won = dynamic_cast<SuccessPanel*>(top)) {
        // The plain collect, once it is offered; never a second payment.
        won->Back();
    } else if (auto* down = dynamic_cast<FailPanel*>(top)) {
        // The revive question's "no", as its countdown would answer.
        down->Back();
    } else if (top != nullptr) {
        // A pop-up that a tap beside it closes closes on Esc too; the others are answered
        // with their own buttons.
        if (top->AutoPop) {
            top->PopByBackground();
        }
    } else if (menuShown_) {
        DataManager* texts = DataManager::Instance();
        // The world is captured instead of this controller, so the answer does not depend on the
        // controller still being there.
        engine::World* w = &world();
        ConfirmPanel::Ask(texts->GetLocalText("1054"), texts->GetLocalText("1058"),
                          [w] { w->RequestQuit(); });
    }
}

void UIController::KeepMenuMusic() {
    // The sound player belongs to the loaded scene, and the menu loads a stage scene behind
    // itself at start and at every change of stage in the list: the music dies with the old
    // scene's player. While the menu is up, the new player takes the menu music up again.
    if (!menuShown_ || !IsMenuState()) {
        return;
    }
    AudioManager* audio = AudioManager::Instance();
    // Tested every frame, so music that is still alive must be left alone or the track would keep
    // starting over.
    if (!audio->bgm.alive()) {
        audio->ChangeBgm(AudioType::鱼缸BGM);
    }
}

// Adds the stamina points due since lastgetstrength, one for every addmin minutes, and then
// redraws the number and the countdown. Full stamina skips the growth but is still drawn.
void UIController::UpdateStrength() {
    SaveData& save = SaveData::Instance();
    if (save.strength < maxstrength) {
        if (addmin < 1) {
            // Zero minutes per point would never end the loop below.
            if (!warnedAddmin_) {
                engine::log::Error(
                    "UIController.addmin = {}: the stamina interval must be at least 1 minute; stamina does "
                    "not grow back",
                    addmin);
                // This runs every frame; the flag keeps the error to a single line in the log.
                warnedAddmin_ = true;
            }
        } else {
            const engine::DateTime now = world().clock().Now();
            const double interval = addmin * kSecondsPerMinute;
            dat = now.SecondsSince(save.lastgetstrength);
            // With addmin 5 a point takes 300 seconds. If 700 have passed, the loop adds two
            // points and leaves 100 in dat, which the countdown then uses. Exactly 300 is not
            // enough, as the comparison is strict.
            while (dat > interval) {
                save.strength += 1;
                if (save.strength < maxstrength) {
                    dat -= interval;
                } else {
                    // At the maximum the remaining time is dropped, so a long absence cannot lift
                    // stamina above maxstrength.
                    dat = 0;
                    break;
                }
            }
            min = dat / kSecondsPerMinute;
            engine::DateTime last = now;
            last.utc -= std::chrono::seconds(static_cast<int64_t>(dat));
            save.lastgetstrength = last;
            save.MarkChanged();
        }
    }
    if (Strength.alive()) {
        Strength->SetText(std::to_string(save.strength) + "/" + std::to_string(maxstrength));
    }
    // Has to follow the growth above, since the countdown is worked out from dat.
    ShowStrengthTime(save.strength);
}

void UIController::ShowStrengthTime(int strength) {
    engine::Text* clock = StrengthTime.get();
    if (clock == nullptr) {
        return;
    }
    // An interval below one minute means no growth, so there is nothing to count down to, and the
    // text for full stamina is shown instead.
    if (strength >= maxstrength || addmin < 1) {
        clock->SetText(DataManager::Instance()->GetLocalText("3010"));
        return;
    }
    // Whole seconds up to the next point, rounded up so 00:00 is never shown while one is due.
    const double left = std::max(0.0, addmin * kSecondsPerMinute - dat);
    // With addmin 5 and dat 100.4, 199.6 seconds are left; they round up to 200 and show as 03:20.
    const int seconds = static_cast<int>(std::ceil(left));
    clock->SetText(fmt::format("{:02}:{:02}", seconds / 60, seconds % 60));
}

void UIController::anim_MenuBtnClick(engine::GameObject* button) {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    if (button == nullptr) {
        return;
    }
    if (tr_Select.alive()) {
        engine::RectTransform* sel = tr_Select.get();
        // The marker moves into the clicked button as its first child, so it is drawn beneath the
        // button's other children. Anchors at the corners with zero offsets then stretch it to
        // that button's size, whatever the size was before.
        sel->SetParent(button->transform(), false);
        sel->SetAsFirstSibling();
        sel->SetAnchorMin({0.0f, 0.0f});
        sel->SetAnchorMax({1.0f, 1.0f});
        sel->SetOffsetMin({0.0f, 0.0f});
        sel->SetOffsetMax({0.0f, 0.0f});
    }
    LastClick = button;
}

// Swaps the home page: the new one is shown and the viewers on its parent open their parts, then
// the old one is hidden and its viewers close theirs. Clicking the tab of the open page leaves the
// viewers alone. A null page changes nothing, so the current one stays up instead of leaving the
// menu empty.
void UIController::MenuBtnOpen(engine::GameObject* homePanel) {
    if (homePanel == nullptr) {
        return;
    }
    homePanel->SetActive(true);
    // Read before LastOpen is overwritten at the end; both halves of the swap need the old page.
    engine::GameObject* last = LastOpen.get();
    if (last != homePanel) {
        if (engine::Transform* parent = homePanel->transform()->parent()) {
            for (ICatalogueViewer* viewer : parent->gameObject()->GetComponents<ICatalogueViewer>()) {
                viewer->ShowAllParts();
            }
        }
    }
    if (last != nullptr && last != homePanel) {
        last->SetActive(false);
        if (engine::Transform* parent = last->transform()->parent()) {
            for (ICatalogueViewer* viewer : parent->gameObject()->GetComponents<ICatalogueViewer>()) {
                viewer->CloseAllParts();
            }
        }
    }
    LastOpen = homePanel;
}

void UIController::OnStageClick(engine::GameObject* button) {
    anim_MenuBtnClick(button);
    MenuBtnOpen(HomePanel(1));
    // The weapon and trophy tabs stop at this call; the stage tab follows it with DoRenderScene.
    NotRenderScene();
    DoRenderScene();
}

void UIController::OnWeaponClick(engine::GameObject* button) {
    anim_MenuBtnClick(button);
    MenuBtnOpen(HomePanel(2));
    NotRenderScene();
}

void UIController::OnTrophyClick(engine::GameObject* button) {
    anim_MenuBtnClick(button);
    MenuBtnOpen(HomePanel(0));
    NotRenderScene();
}

void UIController::OnSettingClick(engine::GameObject* /*button*/) {
    // Not while paused or in bullet time.
    if (world().time().timeScale <= 0.99) {
        return;
    }
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PushPanel(UIPanelType::Setting);
}

void UIController::OnRankClick(engine::GameObject* /*button*/) {
    UIManager::Instance()->PushPanel(UIPanelType::RankPanel);
}

void UIController::OnPlayerInfoClick(engine::GameObject* /*button*/) {
    UIManager::Instance()->PushPanel(UIPanelType::PlayerInfoPanel);
}

void UIController::OnSpiritClick(engine::GameObject* /*button*/) {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PushPanel(UIPanelType::GetStrengthPanel);
}

void UIController::OnIllustratedClick() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PushPanel(UIPanelType::Illustrated);
}

void UIController::OnAirdropClick() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PushPanel(UIPanelType::RookiePanel);
}

void UIController::OnOnlineRevenueClick() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PushPanel(UIPanelType::OnlineRevenuePanel);
}

void UIController::PopPanel(const std::string& objectName) {
    UIManager::Instance()->PopPanel(objectName);
}

// A negative number is refused before the cast, which would make it a huge index. One past the end
// comes back from HomePanel as null and opens nothing.
void UIController::ActivateHomePanel(int index) {
    if (index >= 0) {
        MenuBtnOpen(HomePanel(static_cast<size_t>(index)));
    }
}

void UIController::OpenRefill(int slot) {
    ShowArrow::Open(slot);
}

void UIController::ShowRate() {
    // Raised before the coroutine starts, so AwaitingAnswer already says yes during the wait, when
    // the question is not yet on the stack.
    ratePending_ = true;
    StartCoroutine(RateRoutine());
}

// True while a rating question is due or a living panel is on the stack. Entries whose panel has
// been destroyed do not count, and neither does a missing panel manager.
bool UIController::AwaitingAnswer() const {
    const UIManager* panels = UIManager::Instance();
    const bool panelOpen =
        panels != nullptr && std::any_of(panels->panelStack.begin(), panels->panelStack.end(),
                                         [](const engine::Ref<UIBase>& p) { return p.alive(); });
    return ratePending_ || panelOpen;
}

engine::Routine UIController::RateRoutine() {
    // The next stage's scene loads behind the results with a game manager already at the menu:
    // pushed then, the question lies over the results panel, whose close (top panel only) then
    // does nothing and leaves it covering home.
    co_await engine::WaitUntil([] {
        if (!IsMenuState()) {
            return false;
        }
        UIManager* panels = UIManager::Instance();
        return panels == nullptr || std::none_of(panels->panelStack.begin(), panels->panelStack.end(),
                                                 [](const engine::Ref<UIBase>& p) {
                                                     return p && dynamic_cast<const SuccessPanel*>(p.get());
                                                 });
    });
    UIManager::Instance()->PushPanel(UIPanelType::RatePanel);
    // Lowered after the push and not before, so the question is covered by the flag until it has
    // been handed to the stack.
    ratePending_ = false;
}

// The number is not used; the trophy shown is whatever rawImage_Trophy holds.
void UIController::ShowTrophy(int /*index*/) {
    StartCoroutine(TrophyRoutine());
}

// Waits for the game manager to report a trophy and then for the menu, so the image does not
// appear over a battle. It then grows for 0.7 seconds, rests for 0.2 and flies to the trophy
// button in 0.5, about 1.4 seconds in all.
engine::Routine UIController::TrophyRoutine() {
    co_await engine::WaitUntil([] { return HasTrophy(); });
    co_await engine::WaitUntil([] { return IsMenuState(); });
    if (Guang.alive()) {
        Guang->Play();
    }
    // Without the image the routine ends here, after Guang has played.
    if (!rawImage_Trophy.alive()) {
        co_return;
    }
    auto* rt = dynamic_cast<engine::RectTransform*>(rawImage_Trophy->transform());
    if (rt == nullptr) {
        co_return;
    }
    // An earlier showing leaves the image at the button with scale 0, so the place and the size
    // are both set back before it grows.
    rt->SetAnchoredPosition(glm::vec2(0.0f));
    rt->SetLocalScale(glm::vec3(0.0f));
    // The growth ends 0.7 seconds later, when the image may be gone; the Ref lets the callback
    // notice that.
    engine::Ref<engine::RectTransform> trophy(rt);
    auto& tweens = world().Service<engine::Tweens>();
    tweens.Scale(rt, glm::vec3(1.5f), 0.7f).OnComplete([this, trophy] {
        if (!trophy.alive()) {
            return;
        }
        auto& t = world().Service<engine::Tweens>();
        // The shrinking and the flight have the same delay and length, so the image vanishes just
        // as it arrives. Without a trophy button it shrinks where it stands.
        t.Scale(trophy.get(), glm::vec3(0.0f), 0.5f).SetDelay(0.2f);
        if (btn_Trophy.alive()) {
            t.Move(trophy.get(), btn_Trophy->transform()->position(), 0.5f).SetDelay(0.2f);
        }
    });
}

}  // namespace reef
