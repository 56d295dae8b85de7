// The battle screen's buttons from a game controller and the keyboard: the
// face buttons press them as a finger would (X or F night vision, Y or R
// unloads a special bullet, Back leaves), the shoulder buttons (or Q and E)
// step through the special bullets in stock, and 1, 2, 3 press the capture,
// bait and blast buttons. B, Esc and Start pause (UIController's way back).

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "src/save/SaveData.h"
#include "src/shooting/BulletKind.h"
#include "src/shooting/PadControls.h"
#include "src/shooting/WeaponScript.h"
#include "src/ui/BattlePanel.h"

namespace reef {

namespace {

// The special bullets in the order of their buttons, top to bottom, after the ordinary one.
constexpr std::array<int, 4> kBulletOrder = {0, BulletKind::kCapture, BulletKind::kBait, BulletKind::kBlast};

int Stock(int bulletId) {
    if (bulletId == 0) {
        return 1;
    }
    const std::vector<int>& stocks = SaveData::Instance().BulletNum;
    const size_t slot = BulletKind::Special(bulletId)->stockSlot;
    return slot < stocks.size() ? stocks[slot] : 0;
}

}  // namespace

bool BattlePanel::PressLikeAFinger(engine::Button* button) {
    engine::UiSystem* ui = world().FindService<engine::UiSystem>();
    return button != nullptr && ui != nullptr && ui->focus().Press(button->gameObject());
}

void BattlePanel::StepSpecialBullet(int step) {
    WeaponScript* weapon = WeaponScript::Instance.get();
    if (weapon == nullptr || BulletList == nullptr || !BulletList->activeInHierarchy()) {
        return;
    }
    const int loaded = weapon->bulletID >= BulletKind::kCapture ? weapon->bulletID : 0;
    int at = 0;
    for (size_t i = 0; i < kBulletOrder.size(); ++i) {
        if (kBulletOrder[i] == loaded) {
            at = static_cast<int>(i);
        }
    }
    const int count = static_cast<int>(kBulletOrder.size());
    int next = at;
    for (int tried = 1; tried < count; ++tried) {
        const int candidate = ((at + step * tried) % count + count) % count;
        if (Stock(kBulletOrder[static_cast<size_t>(candidate)]) > 0) {
            next = candidate;
            break;
        }
    }
    if (next == at) {
        // Nothing else in stock: the next kind's button offers its refill, as a tap on it does.
        next = ((at + step) % count + count) % count;
    }
    if (loaded != 0) {
        OnUnloadClick();
    }
    switch (kBulletOrder[static_cast<size_t>(next)]) {
        case BulletKind::kCapture:
            OnCaptureClick();
            break;
        case BulletKind::kBait:
            OnBaitClick();
            break;
        case BulletKind::kBlast:
            OnBlastClick();
            break;
        default:
            break;
    }
}

void BattlePanel::ReadPadAndKeys() {
    if (!pad_controls::SteerTheBattle(world())) {
        return;
    }
    const engine::Input& in = world().input();
    using engine::GamepadButton;
    if (in.GetPadButtonDown(GamepadButton::X) || in.GetKeyDown("f")) {
        PressLikeAFinger(infraredbtn.get());
    }
    if (in.GetPadButtonDown(GamepadButton::Y) || in.GetKeyDown("r")) {
        PressLikeAFinger(touchnotbullet.get());
    }
    if (in.GetPadButtonDown(GamepadButton::Back)) {
        PressLikeAFinger(btn_Back.get());
    }
    if (in.GetPadButtonDown(GamepadButton::RightShoulder) || in.GetKeyDown("e")) {
        StepSpecialBullet(1);
    }
    if (in.GetPadButtonDown(GamepadButton::LeftShoulder) || in.GetKeyDown("q")) {
        StepSpecialBullet(-1);
    }
    const std::array<std::pair<const char*, engine::Button*>, 3> direct = {
        {{"1", BTN_capture.get()}, {"2", BTN_bait.get()}, {"3", BTN_blast.get()}}};
    for (const auto& [key, button] : direct) {
        if (in.GetKeyDown(key)) {
            PressLikeAFinger(button);
        }
    }
}

}  // namespace reef
