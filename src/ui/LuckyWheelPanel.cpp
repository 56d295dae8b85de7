/*
 * Draws the winning slot first and then turns the wheel to fit it, so the animation never decides
 * the prize. Opening pauses a live game and rolls the slot amounts into the labels; Rotate picks
 * the slot and the starting speed, and Update plays the slowdown frame by frame. The labels are
 * also the store of the amounts: the result line and the claim both read the winning label's text.
 * Leaving by either exit path lifts the pause.
 */
#include "src/ui/LuckyWheelPanel.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "src/core/AudioManager.h"
#include "src/data/DataManager.h"
#include "src/game/GameManager.h"
#include "src/ports/IMainMenu.h"
#include "src/ports/Ports.h"
#include "src/ui/GameSwitches.h"
#include "src/ui/PanelButtons.h"
#include "src/ui/UIManager.h"

namespace reef {

namespace {
// Four full turns before the wheel settles on its landing angle.
constexpr float kTurnsDegrees = 1440.0f;
}  // namespace

void LuckyWheelPanel::Reflect(engine::TypeBuilder<LuckyWheelPanel>& t) {
    t.Base<UIBase>()
        .Field("btn_Again", &LuckyWheelPanel::btn_Again)
        .Field("btn_AD", &LuckyWheelPanel::btn_AD)
        .Field("btn_Close", &LuckyWheelPanel::btn_Close)
        .Field("tr_Wheel", &LuckyWheelPanel::tr_Wheel)
        .Field("text_Result", &LuckyWheelPanel::text_Result)
        .Field("list_WheelText", &LuckyWheelPanel::list_WheelText);
}

void LuckyWheelPanel::Awake() {
    UIBase::Awake();
    OnClick(btn_Again.get(), this, &LuckyWheelPanel::btn_AgainClick);
    OnClick(btn_AD.get(), this, &LuckyWheelPanel::btn_ADClick);
    ClosesPanel(btn_Close.get(), this);
    // A mismatch is logged but does not stop the panel; the code that indexes the labels checks
    // their number itself.
    if (list_WheelText.size() != kSlots) {
        engine::log::Error("LuckyWheelPanel {}: {} slot texts in the template, {} wanted", path(),
                           list_WheelText.size(), kSlots);
    }
}

void LuckyWheelPanel::OnEnter() {
    UIBase::OnEnter();
    if (GameManager* gm = LiveGameManager(world())) {
        gm->isPause = true;
    }
    // Reset on entry and not in Rotate, so spinning again does not allow a second claim in the
    // same opening.
    claimed_ = false;
    rotateTimes = 1;
    RollAmounts();
    ShowClaim();
    Rotate();
}

void LuckyWheelPanel::ShowClaim() {
    // The claim pays only with the test switch on: without it there is no button to press.
    if (engine::Button* claim = btn_AD.get()) {
        claim->gameObject()->SetActive(TestSwitchOn(world()));
    }
}

void LuckyWheelPanel::RollAmounts() {
    engine::Random& random = world().random();
    for (size_t i = 0; i < list_WheelText.size() && i < kSlots; ++i) {
        // The upper bound is exclusive, hence the + 1: the range 1 to 300 is drawn as Range(1,
        // 301).
        const int amount = random.Range(kAmounts[i][0], kAmounts[i][1] + 1);
        if (engine::Text* label = list_WheelText[i].get()) {
            label->SetText(std::to_string(amount));
        }
    }
}

void LuckyWheelPanel::Rotate() {
    // A second start would redraw the slot while the wheel is still turning.
    if (isRotate) {
        return;
    }
    isRotate = true;
    rotateTimes += 1;
    angle_ = 0;
    if (engine::Transform* wheel = tr_Wheel.get()) {
        // The speed is worked out for a turn that starts from zero, so the wheel and angle_ both
        // go back there.
        wheel->SetLocalEulerAngles(glm::vec3(0.0f));
    }
    engine::Random& random = world().random();
    whichReward = random.Range(0, kSlots);
    // Slot 2 begins at 102.84 degrees, so its landing lies between 105.84 and 151.26, 3 degrees
    // inside either edge.
    const float low = kSlotDegrees * static_cast<float>(whichReward) + kLandingMargin;
    const float landing = random.Range(low, low + kSlotDegrees - 2 * kLandingMargin);
    // Turned by T, T - s, T - 2s, ... for 200 frames with s = T / 199: 100 T in all.
    TotalZEuler = (landing + kTurnsDegrees) * 2.0f / static_cast<float>(kSpinFrames);
    firstFrame_ = true;
    ShowResult();
    AudioManager::Instance()->PlaySound(AudioType::RotatePrize);
}

void LuckyWheelPanel::Update() {
    if (!isRotate) {
        return;
    }
    if (firstFrame_) {
        // Taken from the starting speed before it shrinks. A landing at 120 degrees gives 1560
        // degrees in all, a first frame of 15.6 and a step of about 0.078.
        step_ = TotalZEuler / static_cast<float>(kSpinFrames - 1);
        firstFrame_ = false;
    }
    // The wrap drops the full turns, so the wheel comes to rest at the landing angle itself.
    angle_ = std::fmod(angle_ + TotalZEuler, 360.0f);
    if (engine::Transform* wheel = tr_Wheel.get()) {
        wheel->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, angle_));
    }
    TotalZEuler -= step_;
    // The speed reaches zero as the spin ends, so a rounding error that ends it a frame early or
    // late hardly moves the wheel.
    if (TotalZEuler <= 0) {
        isRotate = false;
        ShowResult();
    }
}

void LuckyWheelPanel::ShowResult() {
    engine::Text* result = text_Result.get();
    if (result == nullptr) {
        return;
    }
    if (isRotate) {
        // While turning, the line shows a localized text; once stopped, it shows the winning label
        // with a plus sign. If that label is gone, the line keeps its previous text.
        result->SetText(DataManager::Instance()->GetLocalText("3009"));
    } else if (whichReward >= 0 && whichReward < static_cast<int>(list_WheelText.size()) &&
               list_WheelText[static_cast<size_t>(whichReward)].alive()) {
        result->SetText("+" + list_WheelText[static_cast<size_t>(whichReward)]->text());
    }
}

float LuckyWheelPanel::WheelAngle() const {
    return angle_ < 0 ? angle_ + 360.0f : angle_;
}

void LuckyWheelPanel::btn_AgainClick() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    if (rotateTimes > 2) {
        rotateTimes = 0;
    }
    Rotate();
}

void LuckyWheelPanel::btn_ADClick() {
    // Checked again on the click, because the button's visibility was settled when the panel
    // opened.
    if (!TestSwitchOn(world())) {
        return;
    }
    GetReward();
}

void LuckyWheelPanel::GetReward() {
    // Claimed while the panel shrinks away, the prize would be paid twice.
    if (isRotate || claimed_) {
        return;
    }
    if (whichReward < 0 || whichReward >= static_cast<int>(list_WheelText.size()) ||
        !list_WheelText[static_cast<size_t>(whichReward)].alive()) {
        engine::log::Error("LuckyWheelPanel: slot {} has no text to read the prize from", whichReward);
        return;
    }
    const std::string& text = list_WheelText[static_cast<size_t>(whichReward)]->text();
    int amount = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // The whole label must be a number: an empty text or "12a" is refused. The sign needs its own
    // test, since from_chars accepts a leading minus.
    if (error != std::errc() || end != text.data() + text.size() || amount < 0) {
        engine::log::Error("LuckyWheelPanel: slot {} shows \"{}\", which is no amount; nothing is paid",
                           whichReward, text);
        return;
    }
    // Set after the checks, so a refused label does not use up the claim, and before the payment
    // and the closing.
    claimed_ = true;
    engine::log::Info("加钱{}", amount);  // the grant's own line in the log
    Port<IMainMenu>(world()).AddMoney(amount, kClaimCoins);
    UIManager::Instance()->PopPanel(gameObject()->name());
}

// Shared by OnExit and AutoPopEvent, so the game resumes whichever way the panel goes. Without a
// live game manager there is nothing to release.
void LuckyWheelPanel::Leave() {
    if (GameManager* gm = LiveGameManager(world())) {
        gm->isPause = false;
        gm->CantMoveScreen = false;
    }
}

void LuckyWheelPanel::OnExit() {
    UIBase::OnExit();
    Leave();
}

void LuckyWheelPanel::AutoPopEvent() {
    Leave();
}

}  // namespace reef
