#pragma once
// The lucky wheel: seven money slots rolled each time the panel opens, a spin on
// entry that lands inside the slot it drew (four full turns slowing over 200
// frames), spins again on request, and the prize claimed once. The claim acts
// only with the game manager's test switch on; without it the button is hidden.

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class LuckyWheelPanel : public UIBase {
public:
    static constexpr int kSlots = 7;
    // Degrees of one slot, and the margin a landing keeps from its slot's edges.
    static constexpr float kSlotDegrees = 51.42f;
    static constexpr float kLandingMargin = 3.0f;
    // Frames a spin lasts, whatever the frame rate.
    static constexpr int kSpinFrames = 200;
    static constexpr int kClaimCoins = 15;

    // Slot amounts are drawn from these ranges, both ends included.
    static constexpr std::array<std::array<int, 2>, kSlots> kAmounts{
        {{1, 300}, {301, 600}, {601, 900}, {901, 1200}, {1201, 1500}, {1501, 1800}, {2500, 3000}}};

    // --- set in the template ---
    engine::Ref<engine::Button> btn_Again;
    engine::Ref<engine::Button> btn_AD;
    engine::Ref<engine::Button> btn_Close;
    engine::Ref<engine::Transform> tr_Wheel;
    // Says what the wheel is for while it turns and what it stopped on after.
    engine::Ref<engine::Text> text_Result;
    // One text per slot, clockwise from slot 0: the slot's amount.
    std::vector<engine::Ref<engine::Text>> list_WheelText;

    int WeaponIndex = 0;  // not used
    bool isRotate = false;
    int whichReward = 0;
    // Degrees still to turn this frame; shrinks by a fixed step each frame.
    float TotalZEuler = 0;
    int rotateTimes = 0;

    void Awake() override;
    void OnEnter() override;
    void OnExit() override;
    void AutoPopEvent() override;
    void Update() override;

    void btn_AgainClick();
    void btn_ADClick();
    // Grants the amount of slot `whichReward` (once per opening) and closes.
    void GetReward();
    // Spins unless a spin is running.
    void Rotate();

    // The wheel's turn in degrees, as drawn (0 to 360).
    float WheelAngle() const;

    static void Reflect(engine::TypeBuilder<LuckyWheelPanel>& t);

private:
    void RollAmounts();
    void ShowClaim();
    void ShowResult();
    void Leave();

    float step_ = 0;  // the per-frame decrease, fixed on a spin's first frame
    bool firstFrame_ = false;
    float angle_ = 0;
    bool claimed_ = false;
};

}  // namespace reef
