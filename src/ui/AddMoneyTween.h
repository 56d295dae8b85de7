#pragma once
// The coin burst of every money grant: a handful of coins spring out around
// the burst's place, then fly one by one into the menu's money counter, which
// pulses as each lands. A pooled object: activating it starts the burst, and
// it deactivates itself (back to the pool) when the last coin has landed.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "src/ui/MenuHooks.h"

namespace reef {

class AddMoneyTween : public engine::Component, public ICoinBurst {
public:
    // Coins spring out to a random point of this half-open square, canvas units.
    static constexpr int kSpreadMin = -100;
    static constexpr int kSpreadMax = 99;
    // Seconds of scaled time.
    static constexpr float kSpreadSeconds = 0.2f;
    static constexpr float kSpawnGapSeconds = 0.04f;
    static constexpr float kBeforeFlightSeconds = 0.1f;
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kFlightGapSeconds = 0.06f;
    static constexpr float kPulseSeconds = 0.1f;
    static constexpr float kLingerSeconds = 1.0f;
    // The money text's scale at the top of a pulse and at rest.
    static constexpr float kPulseScale = 0.6f;
    static constexpr float kRestScale = 0.5f;

    // --- set in the template ---
    engine::Ref<engine::GameObject> item_Money;  // the coin template
    // The money counter's icon and text; when unset, the main menu's money text serves for both.
    engine::Ref<engine::Transform> image_Money;
    engine::Ref<engine::Text> text_Money;

    // Coins of this burst; set by the creator while the object is inactive.
    int itemCount = 0;
    // Coins of the running burst, in spawn order.
    std::vector<engine::Ref<engine::GameObject>> list_Item;

    void SetItemCount(int count) override { itemCount = count; }

    void OnEnable() override;
    void OnDisable() override;

    engine::Routine CreateItem(engine::Ref<engine::GameObject> item);
    engine::Routine waitToFly();
    void TextTween(engine::Transform* tr);

    static void Reflect(engine::TypeBuilder<AddMoneyTween>& t);

private:
    engine::Transform* MoneyIcon() const;
    engine::Transform* MoneyText() const;
    void ReleaseCoins();
};

}  // namespace reef
