#pragma once
// Where a player meets the promotion widget: back on the home screen after a
// won stage, once every promoted game is downloaded and unpacked, at most
// once every "crossPromoShowMinutes" (setting, default 5) of play. It opens
// as an interstitial a moment after the home screen is back, so the coin
// burst of the reward is seen first. Sits beside the download manager.
//
// The results panel says when the player leaves a won stage (the bus event
// WonStageLeft): the game state cannot, since the next stage's scene, with a
// game manager of its own already back in Menu, is loaded behind the results.

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "src/crosspromo/GameStateProbe.h"

namespace reef {

class CrossPromoTrigger : public engine::Component {
public:
    // Seconds of wall time between the home screen's return and the widget.
    static constexpr double kDelaySeconds = 1.5;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // How often it opened the widget in this run.
    int shown() const { return shown_; }

    static void Reflect(engine::TypeBuilder<CrossPromoTrigger>&) {}

private:
    void OnWonStageLeft();
    engine::Routine OpenSoon();

    GameStateProbe probe_;
    double intervalSeconds_ = 300;
    double lastShownAt_ = -1;  // unscaled seconds; -1: not yet
    bool pending_ = false;
    int shown_ = 0;
};

}  // namespace reef
