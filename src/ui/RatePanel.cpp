/*
 * Runs a prompt of two pages, where the active one of RateObj and RewardObj is the state. OnEnter
 * goes back to the question page, YesClick records the rating and swaps the pages, and GetClick
 * pays and closes. The paid_ guard is reset on entry, so it covers one opening of the panel.
 */
#include "src/ui/RatePanel.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/platform/WindowDriver.h"
#include "src/core/AudioManager.h"
#include "src/game/GameManager.h"
#include "src/ports/IMainMenu.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/ui/GameSwitches.h"
#include "src/ui/PanelButtons.h"

namespace reef {

namespace {
constexpr const char* kPackagePlaceholder = "{package}";

// A package id is dotted letters, digits and underscores ("com.example.game"): nothing that
// could turn the store address into another one.
bool PlainPackageName(const std::string& name) {
    // An empty name needs its own test because all_of is true for an empty range. Taking the
    // characters as unsigned char keeps isalnum defined for bytes above 127.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '_';
    });
}
}  // namespace

void RatePanel::Reflect(engine::TypeBuilder<RatePanel>& t) {
    t.Base<UIBase>()
        .Field("btn_Yes", &RatePanel::btn_Yes)
        .Field("btn_No", &RatePanel::btn_No)
        .Field("btn_Get", &RatePanel::btn_Get)
        .Field("RateObj", &RatePanel::RateObj)
        .Field("RewardObj", &RatePanel::RewardObj);
}

void RatePanel::Awake() {
    UIBase::Awake();
    OnClick(btn_Yes.get(), this, &RatePanel::YesClick);
    OnClick(btn_No.get(), this, &RatePanel::NoClick);
    OnClick(btn_Get.get(), this, &RatePanel::GetClick);
}

void RatePanel::OnEnter() {
    UIBase::OnEnter();
    // Kept as the prompt always did: asking for a rating clears the stage's trophy flag.
    if (GameManager* gm = LiveGameManager(world())) {
        gm->SetGetTrophy(false);
    }
    paid_ = false;
    if (engine::GameObject* ask = RateObj.get()) {
        ask->SetActive(true);
    }
    if (engine::GameObject* thanks = RewardObj.get()) {
        thanks->SetActive(false);
    }
}

std::string RatePanel::StoreUrl() const {
    const auto* env = world().FindService<engine::Environment>();
    if (env == nullptr) {
        return {};
    }
    const std::string package = env->settings.GetString("packageName", "");
    std::string url = env->settings.GetString("storeUrlPattern", "");
    const auto at = url.find(kPackagePlaceholder);
    // Both checks come before the replacement, since replacing at npos would throw.
    if (!PlainPackageName(package) || at == std::string::npos) {
        engine::log::Error("RatePanel: no store page from packageName \"{}\" and storeUrlPattern \"{}\"",
                           package, url);
        return {};
    }
    // Only the first placeholder is filled in: with package a.b, the pattern x/{package} becomes
    // x/a.b.
    url.replace(at, std::string(kPackagePlaceholder).size(), package);
    return url;
}

void RatePanel::YesClick() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    // StoreUrl has already logged an unusable setting, so an empty address passes silently here.
    const std::string url = StoreUrl();
    const auto* env = world().FindService<engine::Environment>();
    if (url.empty()) {
        // Nothing to open; the player said yes all the same.
    } else if (env != nullptr && env->headless) {
        engine::log::Info("RatePanel: the store page {} is not opened without a window", url);
    } else {
        engine::OpenUrl(url);
    }
    // The game counts as rated on the click alone, whether or not a page was opened.
    SaveData& save = SaveData::Instance();
    save.RatedGame = true;
    save.MarkChanged();
    if (engine::GameObject* ask = RateObj.get()) {
        ask->SetActive(false);
    }
    if (engine::GameObject* thanks = RewardObj.get()) {
        thanks->SetActive(true);
    }
}

void RatePanel::GetClick() {
    if (paid_) {
        return;
    }
    // Set before the payment, so a second click that arrives before the panel has gone pays
    // nothing.
    paid_ = true;
    Port<IMainMenu>(world()).AddMoney(kReward, kCoins);
    ClosePanel(*this);
}

void RatePanel::NoClick() {
    ClosePanel(*this);
}

}  // namespace reef
