#pragma once
// A player stand-in for headless runs: each frame it looks at the battle
// (creatures and their parts, the aim ray, the weapon's raise) and answers with
// pointer input for the next frame through the headless driver, as a finger
// would: drag to turn the view until the part worth hitting is under the aim,
// hold until the gun is raised, lift to fire. It goes for a charging creature
// first, otherwise for the most score per bullet; it aims at the head when the
// head can be reached, never at a part that takes no damage, and drops a
// target its shots do not hurt. Special bullets are loaded by clicking their
// battle-screen button where they save bullets. It never calls game code.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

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
    // Seconds spent on one creature without hurting it before trying another one.
    double giveUpSeconds = 6.0;
    double blacklistSeconds = 8.0;
    // Frames to wait after a shot before the next press.
    int framesAfterShot = 3;
    // Seconds after the raise the bot waits for the head to come under the aim
    // before it takes a body shot instead; longer on a creature that a body hit
    // would send charging.
    double headPatience = 0.8;
    double chargerHeadPatience = 2.5;
    // The aim must stay on the creature this far (units) to every side, so a
    // creature turning or drifting in the frame of the release is still hit.
    float aimMargin = 0.08f;
    // Shots on one part that hurt nothing before the part is avoided.
    int zeroDamageHits = 2;
    // Frames after a shot (outside bullet time) before its effect is judged.
    int judgeFrames = 4;
    // Load special bullets where they pay.
    bool useSpecials = true;
    // A capture bullet is spent on a target that needs at least this many shots
    // (two, when it charges or a body shot would make it charge).
    int captureShots = 3;
    // A blast bullet is spent when this many other creatures are within its reach of the target.
    int blastNeighbours = 2;
    float blastRadius = 3.0f;
    // Play with a game controller's hands instead of a finger: the right stick turns the view,
    // the right trigger raises and its release fires, B calls a shot off. The stick's dead zone
    // and the speed a full lean stands for (the game's defaults) turn a planned drag into a lean.
    bool padHands = false;
    float padDeadZone = 0.15f;
    float padPixelsPerSecond = 600.0f;
};

struct BotStats {
    int presses = 0;
    int shots = 0;
    int earlyReleases = 0;  // lifted before the raise finished (turning only)
    int aborts = 0;         // lifted in the no-fire strip
    int headShots = 0;      // fired with the head under the aim
    int hurtless = 0;       // fired shots that took no hit points off their target
    int dropped = 0;        // targets given up (out of reach, or not hurt by the shots)
    int captures = 0;       // special bullets loaded
    int blasts = 0;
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
    // The shot last fired and what it was expected to do.
    struct PendingShot {
        uint64_t creature = 0;
        int part = -1;
        int hpBefore = 0;
        int frames = 0;
    };

    std::optional<CreatureView> PickTarget(const std::vector<CreatureView>& creatures, const AimView& aim,
                                           double now);
    // The part to aim at: the head when it can be reached, else the largest body part in sight.
    int ChoosePart(const IBattleView& view, const CreatureView& target, const AimView& aim) const;
    // What the aim ray strikes, and whether rays `aimMargin` to each side of it
    // strike `target` where it hurts too.
    struct AimCheck {
        RayProbe centre;
        bool steady = false;
    };
    AimCheck CheckAim(const IBattleView& view, const engine::Ray& ray, const CreatureView& target) const;
    // Whether a body hit now would send the target charging without killing it.
    bool WouldProvoke(const CreatureView& target, const AimView& aim) const;
    float BestDamage(const CreatureView& c) const;
    bool Avoided(uint64_t creature, int part) const;
    // Judges the last shot a few frames after it landed: a part it did not hurt twice is avoided.
    void JudgeShot(const std::vector<CreatureView>& creatures, double now);
    // Clicks a special bullet's button when the target is worth one; true when a click was made.
    bool LoadSpecial(const IBattleView& view, const CreatureView& target, const AimView& aim,
                     const std::vector<CreatureView>& creatures);
    void Drop(uint64_t creature, double now);
    void Press(glm::vec2 at);
    void MoveTo(glm::vec2 at);
    void Release();
    // The pad's hands: the trigger, the stick leaning for a drag of `pixels` this frame, a button.
    void Trigger(float value);
    void Lean(glm::vec2 pixels, double dt);
    void PadButton(const char* name);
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
    // When the current target was chosen or last hurt: the give-up clock.
    double targetSince_ = 0;
    // When the raise finished on the current press (negative: not yet).
    double raisedAt_ = -1;
    std::optional<PendingShot> pending_;
    std::map<uint64_t, double> blacklist_;  // creature key -> seconds until which it is skipped
    std::map<std::pair<uint64_t, int>, int> hurtlessHits_;
    std::set<std::pair<uint64_t, int>> avoided_;
};

}  // namespace reef::autoplay
