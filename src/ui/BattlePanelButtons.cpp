// The battle screen's buttons (special bullets, night vision, back) and the
// labels the weapon and the game manager write.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AudioManager.h"
#include "src/data/DataManager.h"
#include "src/game/GameManager.h"
#include "src/save/SaveData.h"
#include "src/services/tamiroEvents.h"
#include "src/services/tamiroLogManager.h"
#include "src/shooting/BulletKind.h"
#include "src/shooting/CameraNightVisionManager.h"
#include "src/shooting/WeaponScript.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/BattlePanelParts.h"
#include "src/ui/ConfirmPanel.h"
#include "src/ui/DangerLabel.h"
#include "src/ui/ShowArrow.h"
#include "src/ui/UIManager.h"

namespace reef {

using battle_panel::Show;

namespace {

// A slot past the end of the saved list counts as an empty stock, so a shorter list reads as 0
// instead of being indexed out of range.
int Stock(size_t slot) {
    const std::vector<int>& stocks = SaveData::Instance().BulletNum;
    return slot < stocks.size() ? stocks[slot] : 0;
}

// The result of Special is used unchecked, so callers must pass the id of a special kind, not 0
// for the ordinary bullet.
size_t StockSlot(int bulletId) {
    return BulletKind::Special(bulletId)->stockSlot;
}

// `textId` names the kind shortly enough for the label under its button.
std::string StockLabel(const char* textId, int bulletId) {
    // Only the count sits inside the colour tags: with 3 in stock the label reads as the localised
    // name, a plain "*" and a yellow 3.
    return DataManager::Instance()->GetLocalText(textId) + "*<color=\"#FFFF00\">" +
           std::to_string(Stock(StockSlot(bulletId))) + "</color>";
}

}  // namespace

// --- special bullets ---

void BattlePanel::renewbulletnum() {
    if (engine::Text* t = TEXT_capture.get()) {
        t->SetText(StockLabel("4057", BulletKind::kCapture));
    }
    if (engine::Text* t = TEXT_bait.get()) {
        t->SetText(StockLabel("4063", BulletKind::kBait));
    }
    if (engine::Text* t = TEXT_blast.get()) {
        t->SetText(StockLabel("4064", BulletKind::kBlast));
    }
}

// The label is also a key: setbullettype passes it to GetLocalName and ShowLoadedSpecial compares
// it with its own list. The spellings must stay identical there, or the ring does not light. The
// same holds for the two handlers below.
void BattlePanel::OnCaptureClick() {
    SpecialClick(BulletKind::kCapture, "捕获弹", newBtn_capture.get());
}

void BattlePanel::OnBaitClick() {
    SpecialClick(BulletKind::kBait, "诱饵弹", newBtn_bait.get());
}

void BattlePanel::OnBlastClick() {
    SpecialClick(BulletKind::kBlast, "爆炸弹", newBtn_blast.get());
}

void BattlePanel::SpecialClick(int bulletId, const char* label, engine::Button* hint) {
    const size_t slot = StockSlot(bulletId);
    // Only the live weapon: the instance of a battle that has ended reads empty.
    WeaponScript* weapon = WeaponScript::Instance.get();
    // While a special bullet is loaded the tap is dropped, without even a sound. Changing from one
    // special kind to another therefore needs OnUnloadClick first, which is what StepSpecialBullet
    // does.
    if (weapon != nullptr && weapon->bulletID >= BulletKind::kCapture) {
        return;
    }
    AudioManager* audio = AudioManager::Instance();
    audio->PlaySound(AudioType::上子弹声音);
    audio->PlaySound(AudioType::按钮点击);
    if (Stock(slot) > 0) {
        // The label is set before the bullet because ChangeBullet clears it again when there is no
        // weapon. In the opposite order the panel would name a bullet that was never loaded.
        setbullettype(label);
        ChangeBullet(bulletId);
    } else if (world().time().timeScale >= kBulletTimeScale) {
        // With no stock the offer opens only at normal speed; at a time scale of 0.5, for example,
        // the tap just makes its sounds.
        ShowArrow::Open(static_cast<int>(slot));
    }
    // The hint goes away on the first accepted tap, even if there was nothing in stock to load.
    if (hint != nullptr) {
        Show(hint->gameObject(), false);
    }
}

void BattlePanel::ChangeBullet(int id) {
    WeaponScript* weapon = WeaponScript::Instance.get();
    if (weapon == nullptr) {
        engine::log::Warning("BattlePanel: no weapon to load bullet {} into", id);
        // Takes back the name and the lit ring that SpecialClick has just put up.
        setbullettype("");
        return;
    }
    if (id != weapon->bulletID) {
        weapon->changebullet(id);
    } else {
        // Asking for the kind that is already loaded works as a toggle and puts bullet 0 back.
        weapon->changebullet(0);
        setbullettype("");
    }
}

void BattlePanel::OnUnloadClick() {
    setbullettype("");
    if (WeaponScript* weapon = WeaponScript::Instance.get()) {
        weapon->changebullet(0);
    }
}

void BattlePanel::ShowNewHints(int level) {
    SaveData& save = SaveData::Instance();
    struct Hint {
        int level;
        // Points into the save data, so that the loop can mark the hint as seen there.
        bool* seen;
        engine::Button* button;
    };
    const Hint hints[] = {{2, &save.touchbullet1, newBtn_capture.get()},
                          {3, &save.touchbullet2, newBtn_bait.get()},
                          {4, &save.touchbullet3, newBtn_blast.get()}};
    for (const Hint& h : hints) {
        // A hint counts as seen once its level asks for it, not when the button is tapped. The
        // first call with level 3 shows the bait hint and sets touchbullet2; the next call with
        // level 3 hides it. Other levels hide all three.
        const bool shown = level == h.level && !*h.seen;
        if (shown) {
            *h.seen = true;
        }
        if (h.button != nullptr) {
            Show(h.button->gameObject(), shown);
        }
    }
}

// --- labels the weapon writes ---

void BattlePanel::ShowLoadedSpecial(const std::string& name) {
    // A loaded special bullet shows on its own button as long as it stays loaded, not only in
    // the line above the gun.
    constexpr glm::vec4 kLoadedRing{1.0f, 0.84f, 0.29f, 1.0f};
    constexpr float kLoadedRingScale = 1.12f;
    const std::pair<engine::Button*, const char*> buttons[] = {
        {BTN_capture.get(), "捕获弹"}, {BTN_bait.get(), "诱饵弹"}, {BTN_blast.get(), "爆炸弹"}};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        engine::Transform* ring =
            buttons[i].first != nullptr ? buttons[i].first->transform()->Find("Ring") : nullptr;
        auto* image = ring != nullptr ? ring->gameObject()->GetComponent<engine::Image>() : nullptr;
        if (image == nullptr) {
            continue;
        }
        // The template's colour has to be read before the first tint. Read later, it could be the
        // loaded colour, and the ring would never go back to its idle look.
        if (!ringIdleKnown_[i]) {
            ringIdle_[i] = image->color;
            ringIdleKnown_[i] = true;
        }
        // An empty name equals none of the three, so it returns each ring to its idle colour and
        // to scale 1.
        const bool loaded = name == buttons[i].second;
        image->color = loaded ? kLoadedRing : ringIdle_[i];
        ring->SetLocalScale(glm::vec3(loaded ? kLoadedRingScale : 1.0f));
    }
}

void BattlePanel::setbullettype(const std::string& name) {
    // Comes before the label check so that the rings still follow the loaded bullet in a template
    // without the label.
    ShowLoadedSpecial(name);
    engine::Text* label = Texr_bullettype.get();
    if (label == nullptr) {
        return;
    }
    if (name.empty()) {
        label->SetText("");
        // Hides the label's parent as well, so no empty backing stays on screen.
        Show(battle_panel::Parent(label), false);
        return;
    }
    label->SetText(DataManager::Instance()->GetLocalName("已装配") +
                   DataManager::Instance()->GetLocalName(name));
    Show(battle_panel::Parent(label), true);
}

void BattlePanel::setshowhit(int hitnum) {
    engine::Text* label = texr_showhit.get();
    if (label == nullptr) {
        return;
    }
    ShowDanger(*label, hitnum);
}

void BattlePanel::SetTargetName(const std::string& text) {
    if (engine::Text* label = Texr_Bullet.get()) {
        label->SetText(text);
    }
}

void BattlePanel::SetTargetDescribe(const std::string& text) {
    if (engine::Text* label = target_describe_txt.get()) {
        label->SetText(text);
    }
}

void BattlePanel::ShowTargetImages(bool shown) {
    Show(targetNamePanel.get(), shown);
    if (engine::Image* icon = target_describe_icon.get()) {
        Show(icon->gameObject(), shown);
    }
}

void BattlePanel::PlaceTargetReadout(const glm::vec2& /*describe*/, const glm::vec2& /*icon*/,
                                     const glm::vec2& /*name*/) {
    // The readout keeps the template's one layout for every gun, below the aim point: the
    // places a gun asks for put the value over the coin icon and beside the crosshair, where
    // the creature's own health bar floats.
}

// --- the no-fire strip ---

void BattlePanel::openLens() {
    if (IsOpenLens) {
        return;
    }
    IsOpenLens = true;
    if (engine::Image* strip = notshout.get()) {
        Show(strip->gameObject(), true);
    }
}

void BattlePanel::PlaceCrosshair(const glm::vec2& screenPoint) {
    engine::RectTransform* rt = crosshair.get();
    auto* parent = rt != nullptr ? dynamic_cast<engine::RectTransform*>(rt->parent()) : nullptr;
    if (parent == nullptr) {
        return;
    }
    const glm::vec2 now = rt->LocalToScreen(glm::vec2(0.0f));
    // Both points are taken into the parent's space and only their difference is applied, so the
    // anchors do not matter. With the target at (120, 40) and the crosshair at (100, 40), the
    // anchored position grows by (20, 0).
    const glm::vec2 move = parent->ScreenToLocal(screenPoint) - parent->ScreenToLocal(now);
    // This is a squared length, so moves shorter than 0.001 units are skipped and a still aim does
    // not rewrite the position.
    if (glm::dot(move, move) > 1e-6f) {
        rt->SetAnchoredPosition(rt->anchoredPosition() + move);
    }
}

void BattlePanel::closeLens() {
    // Unlike openLens this has no early return, so it hides the strip even if the flag was already
    // false.
    IsOpenLens = false;
    if (engine::Image* strip = notshout.get()) {
        Show(strip->gameObject(), false);
    }
}

void BattlePanel::changeshout(bool inStrip) {
    // The colour is written only on a change. Since isnotshout starts out false, the strip keeps
    // its template colour until the first call with true.
    if (inStrip == isnotshout) {
        return;
    }
    isnotshout = inStrip;
    if (engine::Image* strip = notshout.get()) {
        strip->color = inStrip ? glm::vec4(0.6f, 0.3f, 0.0f, 1.0f) : glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    }
}

void BattlePanel::FitNoFireStrip() {
    engine::Image* strip = notshout.get();
    if (!IsOpenLens || strip == nullptr) {
        return;
    }
    // The weapon measures the strip in screen pixels whatever the canvas scale.
    auto* rt = dynamic_cast<engine::RectTransform*>(strip->transform());
    if (rt == nullptr) {
        return;
    }
    float scale = 1.0f;
    if (auto* canvas = gameObject()->GetComponentInParent<engine::Canvas>(true)) {
        // The lower bound keeps the division below from dividing by zero when the canvas reports a
        // scale of 0.
        scale = std::max(1e-3f, canvas->scaleFactor());
    }
    const glm::vec2 size = rt->sizeDelta();
    // Canvas units times the scale give pixels: at scale 2 the strip gets half of kNoFireStrip in
    // units and still covers kNoFireStrip pixels.
    const float height = WeaponScript::kNoFireStrip / scale;
    if (std::abs(size.y - height) > 0.01f) {
        rt->SetSizeDelta({size.x, height});
    }
}

// --- danger warning ---

void BattlePanel::ShowWarning() {
    if (engine::Image* frame = waring.get()) {
        // The clock restarts only when the frame goes from hidden to shown. Repeated calls while
        // it is visible would otherwise hold the pulse at its start.
        if (!frame->gameObject()->activeSelf()) {
            warningClock_ = 0;
        }
        Show(frame->gameObject(), true);
    }
}

void BattlePanel::HideWarning() {
    if (engine::Image* frame = waring.get()) {
        Show(frame->gameObject(), false);
    }
}

bool BattlePanel::warningShown() const {
    engine::Image* frame = waring.get();
    return frame != nullptr && frame->gameObject()->activeSelf();
}

void BattlePanel::FlashWarning() {
    engine::Image* frame = waring.get();
    if (frame == nullptr || !frame->gameObject()->activeSelf()) {
        return;
    }
    // Real time: the warning keeps pulsing through bullet time.
    warningClock_ += static_cast<float>(world().time().unscaledDeltaTime);
    constexpr float kPulsesPerSecond = 2.0f;
    // The cosine is mapped to 0..1 with a period of half a second. At clock 0 the pulse is 1 and
    // alpha is 1.0; at 0.25 s the pulse is 0 and alpha is 0.35, so the frame never fades out
    // fully.
    const float pulse = 0.5f + 0.5f * std::cos(warningClock_ * kPulsesPerSecond * 2.0f * 3.14159265f);
    if (auto* group = frame->gameObject()->GetComponent<engine::CanvasGroup>()) {
        group->alpha = 0.35f + 0.65f * pulse;
    }
}

// --- night vision ---

void BattlePanel::OnInfraredClick() {
    // An earlier countdown is stopped first, since two routines would both subtract from the same
    // remaining time. A new use starts again at the full time and does not add to what was left.
    if (InfraredCR) {
        StopCoroutine(InfraredCR);
        InfraredCR = {};
    }
    engine::Button* button = infraredbtn.get();
    engine::AudioSource* click =
        button != nullptr ? button->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
    if (click != nullptr) {
        click->Play();
    } else {
        AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    }
    if (CameraNightVisionManager* vision = CameraNightVisionManager::Instance()) {
        vision->StartCountdown();
    } else {
        engine::log::Warning(
            "BattlePanel: no night-vision manager in the scene; the night-vision button only counts down");
    }
    if (button != nullptr) {
        // Neither InfraredRoutine nor StopInfrared makes the button tappable again.
        button->SetInteractable(false);
    }
    infraredRemaining_ = kInfraredSeconds;
    // Must be set before the routine starts, because its loop tests this flag on entry and would
    // otherwise end at once.
    infraredRunning_ = true;
    InfraredCR = StartCoroutine(InfraredRoutine());
}

engine::Routine BattlePanel::InfraredRoutine() {
    // Each pass waits a frame before subtracting, so the frame of the click costs nothing. The
    // time is scaled: at half speed the 8 seconds last 16 real ones.
    while (infraredRunning_) {
        co_await engine::NextFrame();
        infraredRemaining_ =
            std::max(0.0f, infraredRemaining_ - static_cast<float>(world().time().deltaTime));
        if (engine::Image* ring = infraredTime.get()) {
            ring->SetFillAmount(infraredRemaining_ / kInfraredSeconds);
        }
        if (infraredRemaining_ <= 0.0f) {
            infraredRunning_ = false;
            if (CameraNightVisionManager* vision = CameraNightVisionManager::Instance()) {
                // Its own clock has usually ended it this frame already; this only makes sure.
                if (vision->countdownRunning()) {
                    vision->StopCountdown();
                } else if (vision->state != CameraNightVisionManager::State::normal) {
                    vision->TurnToNarmal();
                }
            }
            battle_panel::SetSprite(infraredbtn.get(), infraredinactivesprite);
        }
    }
    // Clears the routine's own handle at its end, so that OnInfraredClick and StopInfrared do not
    // try to stop a finished routine.
    InfraredCR = {};
}

void BattlePanel::StopInfrared() {
    if (InfraredCR) {
        StopCoroutine(InfraredCR);
        InfraredCR = {};
    }
    // Only a running countdown is ended, so calling this while idle leaves the night-vision
    // manager alone.
    if (infraredRunning_) {
        infraredRunning_ = false;
        infraredRemaining_ = 0;
        if (CameraNightVisionManager* vision = CameraNightVisionManager::Instance()) {
            vision->StopCountdown();
        }
    }
}

// --- back ---

void BattlePanel::OnBackClick() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    AskToLeave({});
}

void BattlePanel::AskToLeave(std::function<void()> beforeLeaving) {
    // Leaving keeps the stamina the battle cost: the player says so first.
    DataManager* texts = DataManager::Instance();
    ConfirmPanel::Ask(texts->GetLocalText("1053"), texts->GetLocalText("1057"),
                      [beforeLeaving = std::move(beforeLeaving)] {
                          // Calling an empty std::function throws, and OnBackClick passes an empty
                          // one.
                          if (beforeLeaving) {
                              beforeLeaving();
                          }
                          // The panel is looked up when the answer comes, not captured when the
                          // question is asked, because it may be gone by then.
                          if (BattlePanel* panel = Instance()) {
                              panel->LeaveBattle();
                          }
                      });
}

void BattlePanel::LeaveBattle() {
    // The panel is popped before the manager is looked up, so it closes even when there is no
    // manager to go back with.
    UIManager::Instance()->PopPanel(gameObject()->name());
    GameManager* gm = Manager();
    if (gm == nullptr) {
        engine::log::Error("BattlePanel: no GameManager to go back with");
        return;
    }
    // Read before FailBackToMain, so the event sent afterwards names the level being left whatever
    // that call does to nowLevel.
    const int level = gm->nowLevel;
    gm->FailBackToMain();
    tamiroLogManager::Send(tamiro_game_battlemap(level, 4, "休闲模式"));
}

}  // namespace reef
