#pragma once
// The online revenue: money that grows while the game runs, collected here. The
// plain collect pays what has grown; the double collect pays twice that, only with
// the game manager's test switch on (hidden without it).

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class OnlineRevenuePanel : public UIBase {
public:
    static constexpr int kCoins = 5;
    static constexpr int kDoubleCoins = 10;

    engine::Ref<engine::Button> btn_AD;
    engine::Ref<engine::Button> btn_No;
    engine::Ref<engine::Button> btn_Close;
    engine::Ref<engine::Text> text_Money;

    void Awake() override;
    void OnEnter() override;

    // The ad-named double collect.
    void btn_YesClick();
    void btn_NoClick();

    static void Reflect(engine::TypeBuilder<OnlineRevenuePanel>& t);

private:
    void Collect(int multiplier, int coins);
};

}  // namespace reef
