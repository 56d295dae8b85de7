#pragma once
// The prize turntable's pop-up: shown by its menu button, spun once per showing
// by watching a rewarded ad, closed by its leave button or a tap beside it. It
// stays open while the wheel turns, so a prize paid for by an ad is never lost,
// and for a moment after, so the player sees where it stopped.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "src/ui/Turntable_table.h"

namespace reef {

class TurntablePanel : public engine::Component {
public:
    // Seconds the stopped wheel stays in view before the pop-up closes.
    static constexpr double kHoldSeconds = 1.2;

    engine::Ref<engine::Button> but_yes;
    engine::Ref<engine::Button> getout;
    engine::Ref<engine::Button> bg;
    engine::Ref<Turntable_table> turntable;
    // No spin yet in this showing.
    bool isfisttouch = true;

    void Awake() override;
    void OnEnable() override;

    void show();
    // Asks for the ad that pays for this showing's spin.
    void click_yes();
    void click_getout();
    // The end of a spin: the pop-up closes.
    void turntableend();
    // The ad's reward: the spin.
    void adcallbake();

    bool spinning() const { return turntable.alive() && turntable->start; }

    static void Reflect(engine::TypeBuilder<TurntablePanel>& t);

private:
    engine::Routine CloseAfterHold();
    void Hide();
};

}  // namespace reef
