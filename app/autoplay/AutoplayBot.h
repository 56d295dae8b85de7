#pragma once
// A player stand-in for headless runs: each frame it looks at the battle
// (creatures, the aim ray, the weapon's raise) and answers with pointer input
// for the next frame through the headless driver, as a finger would: drag to
// turn the view until a creature is under the aim, hold until the gun is
// raised, lift to fire. It never calls game code.

#include <cstdint>
#include <map>
#include <optional>

#include <glm/glm.hpp>

#include "app/autoplay/BattleView.h"
#include "engine/platform/HeadlessDriver.h"

namespace reef::autoplay {

struct BotTuning {
    // Fraction of the remaining turn asked for each frame.
    float gain = 0.8f;
    // Largest finger movement per frame and axis, pixels.
    float maxPixelsPerFrame = 60.0f;
    // The finger stays inside this share of the screen width around the centre:
    // the outer fifths keep turning the view on their own.
    float bandHalfWidth = 0.27f;
    // Lowest finger height: the strip below 250 px does not fire.
    float minY = 300.0f;
    float noFireY = 200.0f;
    // A release before the raise reaches this share of the aim animation fires
    // nothing; later it might finish within the frame of the release.
    float safeEarlyRelease = 0.7f;
    // Seconds spent on one creature without a shot before trying another one.
    double giveUpSeconds = 5.0;
    double blacklistSeconds = 8.0;
    // Frames to wait after a shot before the next press.
    int framesAfterShot = 3;
};

struct BotStats {
    int presses = 0;
    int shots = 0;
    int earlyReleases = 0;  // lifted before the raise finished (turning only)
    int aborts = 0;         // lifted in the no-fire strip
};

class AutoplayBot {
public:
    explicit AutoplayBot(engine::HeadlessDriver& driver, BotTuning tuning = {});

    // Decides the input for the next frame after a frame of `dt` seconds
    // (unscaled) ending at `now` seconds.
    void Think(const IBattleView& view, double dt, double now);

    const BotStats& stats() const { return stats_; }
    bool fingerDown() const { return held_; }
    glm::vec2 pointer() const { return pointer_; }
    // Lifts the finger where it cannot fire (end of a stage).
    void LiftSafely(const IBattleView& view);

private:
    enum class Phase { Free, Holding, LeavingStrip };
    std::optional<CreatureView> PickTarget(const IBattleView& view, const AimView& aim, double now);
    void Press(glm::vec2 at);
    void MoveTo(glm::vec2 at);
    void Release();
    void StartAbort();
    bool InBand(glm::vec2 p, glm::vec2 screen) const;

    engine::HeadlessDriver& driver_;
    BotTuning tuning_;
    BotStats stats_;
    Phase phase_ = Phase::Free;
    bool held_ = false;
    glm::vec2 pointer_{0.0f};
    int waitFrames_ = 0;
    uint64_t target_ = 0;
    double targetSince_ = 0;
    std::map<uint64_t, double> blacklist_;  // creature key -> seconds until which it is skipped
};

}  // namespace reef::autoplay
