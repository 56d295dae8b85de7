#pragma once
// The panel of a battle lost for want of bullets: a ten-second countdown to
// accept a revive by rewarded ad (or a free one); declining, or letting the
// time run out, gives the battle up and reloads the stage behind the menu.

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class FailPanel : public UIBase {
public:
    // Seconds the player has to answer; the ring empties over the last kRingSeconds.
    static constexpr float kCountdownSeconds = 10.0f;
    static constexpr float kRingSeconds = 5.0f;
    // Battle result codes for the analytics event.
    static constexpr int kBattleGaveUp = 4;
    static constexpr int kBattleRevivedByAd = 5;
    // Revives without an ad a battle offers; after them only the ad revives.
    static constexpr int kFreeRevives = 1;

    // --- set in the template ---
    engine::Ref<engine::Button> btn_Yes;   // revive by rewarded ad
    engine::Ref<engine::Button> btn_No;    // give up
    engine::Ref<engine::Button> btn_Free;  // revive without an ad
    engine::Ref<engine::Image> showtime;   // the countdown ring
    engine::Ref<engine::Text> lasttimetext;

    // Seconds of scaled time left on the countdown; it runs while `first` is set.
    float lasttime = 0;
    bool first = false;

    void Awake() override;
    void Update() override;

    void OnEnter() override;
    void OnExit() override { UIBase::OnExit(); }
    void OnPause() override {}
    void OnResume() override {}
    void IsShow() {}

    void SetData();
    void btn_YesClick();
    void Ad2CallBack();
    void btn_NoClick();
    // Esc or the pad's B: the "no" of the revive question, while it is still open (not once a
    // revive's advert was asked for); false when there is nothing to do.
    bool Back();
    void btn_FreeClick();

    static void Reflect(engine::TypeBuilder<FailPanel>& t);

private:
    // Back into the battle with the weapon's full supply of bullets.
    void Revive();
    void ShowCountdown();
    bool FreeReviveLeft() const;
};

}  // namespace reef
