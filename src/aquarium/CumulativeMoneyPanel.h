#pragma once
// Collecting the bowl's waiting income: as it is, or three times it for a
// watched rewarded ad.

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class CumulativeMoneyPanel : public UIBase {
public:
    // Coins of the burst a collection plays.
    static constexpr int kCoins = 2;

    engine::Ref<engine::Button> close;
    engine::Ref<engine::Button> getdouble;
    engine::Ref<engine::Button> getmoney;
    engine::Ref<engine::Text> money;
    int type = 1;

    void Collect();
    void Triple();
    void CloseClick();
    void closethis();
    // The reward of the watched ad.
    void TripleReward();

    void Awake() override;
    void OnEnter() override;

    static void Reflect(engine::TypeBuilder<CumulativeMoneyPanel>& type);

private:
    // Pays `times` the waiting income (whole coins) and empties it.
    void Pay(int times);
};

}  // namespace reef
