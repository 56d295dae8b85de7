#pragma once
// The round buttons beside the stage page that open the side panels: the prize
// wheels, the timed rewards and the gifts. The row shows while the stage page
// is the open home page and the menu is up; a button whose panel pays only with
// the game manager's test switch on shows only then.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "src/ui/TurntablePanel.h"

namespace reef {

class SideButtons : public engine::Component {
public:
    // --- set in the scene ---
    engine::Ref<engine::GameObject> row;
    engine::Ref<engine::Button> btn_LuckyWheel;
    engine::Ref<engine::Button> btn_Turntable;
    engine::Ref<engine::Button> btn_Airdrop;
    engine::Ref<engine::Button> btn_OnlineRevenue;
    engine::Ref<engine::Button> btn_DailyGift;
    engine::Ref<TurntablePanel> turntable;

    void Awake() override;
    void Update() override;

    void OnLuckyWheelClick();
    void OnTurntableClick();
    void OnDailyGiftClick();

    static void Reflect(engine::TypeBuilder<SideButtons>& t);
};

}  // namespace reef
