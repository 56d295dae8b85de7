/*
 * Carries one showing of the pop-up through a chain of callbacks: a tap on but_yes asks the game
 * manager for a rewarded ad, the ad's reward starts the wheel, and the wheel's end starts a short
 * hold that hides the pop-up. isfisttouch allows one spin per showing and is set again by OnEnable
 * and show(). spinning() reads the wheel's own flag and blocks both a second spin and leaving. The
 * callbacks hold a Ref to the panel and check it first, since they may run after the panel has
 * gone.
 */
#include "src/ui/TurntablePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/AudioManager.h"
#include "src/game/GameManager.h"
#include "src/ui/GameSwitches.h"

namespace reef {

void TurntablePanel::Reflect(engine::TypeBuilder<TurntablePanel>& t) {
    t.Field("but_yes", &TurntablePanel::but_yes)
        .Field("getout", &TurntablePanel::getout)
        .Field("bg", &TurntablePanel::bg)
        .Field("turntable", &TurntablePanel::turntable);
}

void TurntablePanel::Awake() {
    isfisttouch = true;
    engine::Ref<TurntablePanel> self(this);
    auto bind = [self](engine::Button* button, void (TurntablePanel::*handler)()) {
        if (button != nullptr) {
            button->onClick.AddListener([self, handler] {
                if (TurntablePanel* p = self.get()) {
                    (p->*handler)();
                }
            });
        }
    };
    bind(but_yes.get(), &TurntablePanel::click_yes);
    bind(getout.get(), &TurntablePanel::click_getout);
    bind(bg.get(), &TurntablePanel::click_getout);
}

void TurntablePanel::OnEnable() {
    isfisttouch = true;
    if (engine::Button* yes = but_yes.get()) {
        yes->SetInteractable(true);
    }
}

void TurntablePanel::show() {
    gameObject()->SetActive(true);
    transform()->SetAsLastSibling();
    isfisttouch = true;
}

void TurntablePanel::click_yes() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    // Checked here and again in adcallbake: the reward comes later, and until then isfisttouch is
    // still true, so a second tap can ask for another ad.
    if (!isfisttouch || spinning()) {
        return;
    }
    GameManager* gm = LiveGameManager(world());
    if (gm == nullptr) {
        engine::log::Error("TurntablePanel: no game manager to ask for the ad; the wheel does not turn");
        return;
    }
    engine::Ref<TurntablePanel> self(this);
    gm->ShowRewardAD(
        [self] {
            if (self.alive()) {
                self->adcallbake();
            }
        },
        adtype::转盘抽奖);
}

void TurntablePanel::adcallbake() {
    if (!isfisttouch || spinning() || !turntable.alive()) {
        return;
    }
    // Spent only when the wheel is about to turn, so an ad that brings no reward leaves this
    // showing's spin available.
    isfisttouch = false;
    if (engine::Button* yes = but_yes.get()) {
        yes->SetInteractable(false);
    }
    engine::Ref<TurntablePanel> self(this);
    turntable->startturn([self] {
        if (self.alive()) {
            self->turntableend();
        }
    });
}

void TurntablePanel::click_getout() {
    // While the wheel turns the prize is not paid yet: the pop-up stays until it is.
    if (spinning()) {
        return;
    }
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    Hide();
}

void TurntablePanel::turntableend() {
    StartCoroutine(CloseAfterHold());
}

engine::Routine TurntablePanel::CloseAfterHold() {
    // Counted in real time, so the hold also ends while the time scale is 0.
    co_await engine::WaitForSecondsRealtime(kHoldSeconds);
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    Hide();
}

void TurntablePanel::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace reef
