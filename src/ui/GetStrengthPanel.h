#pragma once
// Stamina through a rewarded ad: ten points, never past the cap. Opened by the
// stamina button and by Play when no stamina is left.

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class GetStrengthPanel : public UIBase {
public:
    static constexpr int kReward = 10;

    engine::Ref<engine::Button> close;
    engine::Ref<engine::Button> yes;
    engine::Ref<engine::Button> bg;
    engine::Ref<engine::Text> titel;
    engine::Ref<engine::Text> tex;

    void Awake() override;
    void OnEnter() override;

    // Yes: asks for the ad.
    void clicked();
    void closepanel();
    // The ad's reward.
    void adcallbake();

    static void Reflect(engine::TypeBuilder<GetStrengthPanel>& t);
};

}  // namespace reef
