#pragma once
// The shop's free gifts, shown as the daily gift pop-up: 300 coins once a day,
// and a gift of 100 to 1000 coins whose button acts only with the game manager's
// test switch on (hidden without it). "Taken today" is the saved gift date's year
// at least this year and its day of the year at least today's, local time.

#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class ShopPanel : public UIBase {
public:
    static constexpr int kDailyGift = 300;
    static constexpr int kCoins = 2;
    static constexpr int kAdGiftMin = 100;
    static constexpr int kAdGiftMax = 1000;

    engine::Ref<engine::Button> btn_Free;
    engine::Ref<engine::Button> btn_AdFree;
    engine::Ref<engine::Button> btn_Close;
    engine::Ref<engine::GameObject> obj_Received;
    engine::Ref<engine::Text> obj_MoneyTween;  // "+amount" after the test gift
    engine::Ref<engine::Text> text_Yes;
    engine::Ref<engine::Text> text_No;

    void Awake() override;
    void Start() override;
    void OnEnter() override;

    // Shows the free button or the "received" mark.
    void CheckDailyGift();
    void FreeClick();
    void AdFreeClick();

    // Whether a gift taken at `taken` counts as taken on `today` (both local dates).
    static bool TakenToday(const engine::DateTime& taken, const engine::DateTime& today);

    static void Reflect(engine::TypeBuilder<ShopPanel>& t);
};

}  // namespace reef
