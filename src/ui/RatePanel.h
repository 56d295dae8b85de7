#pragma once
// The rating prompt: asks whether the player likes the game; yes opens this game's
// store page, marks it rated and turns to a thank-you page whose button pays 2000
// coins once; later closes. Opening it clears the stage's trophy flag.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "src/ui/UIBase.h"

namespace reef {

class RatePanel : public UIBase {
public:
    static constexpr int kReward = 2000;
    static constexpr int kCoins = 5;

    engine::Ref<engine::Button> btn_Yes;
    engine::Ref<engine::Button> btn_No;
    engine::Ref<engine::Button> btn_Get;
    engine::Ref<engine::GameObject> RateObj;
    engine::Ref<engine::GameObject> RewardObj;

    void Awake() override;
    void OnEnter() override;

    void YesClick();
    void NoClick();
    void GetClick();

    // This game's store page: the setting storeUrlPattern with {package} replaced by the
    // setting packageName; empty (logged) when either is unusable.
    std::string StoreUrl() const;

    static void Reflect(engine::TypeBuilder<RatePanel>& t);

private:
    bool paid_ = false;
};

}  // namespace reef
