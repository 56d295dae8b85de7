#pragma once
// Plays stages headless with the bot, each started from the menu as a player
// would (stage list, Play) and ended through the results panels, and reports
// each one in a line: "stage=S stars=X score=Y goal=G bullets=B result=win|lose".

#include <cstdio>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/MenuPlayer.h"
#include "app/autoplay/StageJudge.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessDriver.h"

namespace reef::autoplay {

// How the bot answers the end of a battle, and whether it spends special bullets.
struct PlayStyle {
    bool freeRevive = false;    // takes the failure panel's free revive when it is offered
    bool adRevive = false;      // watches the ad that revives when the free one is gone
    bool tripleReward = false;  // watches the ad that triples a win's reward
    bool specials = true;       // loads special bullets where they save bullets
};

struct StageReport {
    int stage = 0;
    int stars = 0;
    int score = 0;
    int goal = 0;
    int bullets = 0;
    bool won = false;
    StageEnd end = StageEnd::None;
    // Why the menu did not start the stage (None: it did).
    MenuRefusal refusal = MenuRefusal::None;
    ResultsAnswer answer = ResultsAnswer::Stuck;
    // The gun the battle started with (0: none).
    int weaponId = 0;
    uint64_t frames = 0;
    // Unscaled seconds the battle lasted, bullet time included.
    double seconds = 0;
    int revives = 0;
    BotStats bot;
    // The run was asked to end (a quit, a signal) before the stage was decided: it is neither
    // won nor lost, and no line is printed for it.
    bool interrupted = false;
};

std::string FormatStageLine(const StageReport& report);

class AutoplayRunner {
public:
    // Three minutes of play, in unscaled seconds.
    static constexpr double kDefaultTimeLimit = 180.0;

    AutoplayRunner(engine::World& world, engine::HeadlessDriver& driver, std::string menuScene = "Menu",
                   PlayStyle style = {})
        : world_(world), driver_(driver), menuScene_(std::move(menuScene)), style_(style) {}

    // Starts `stage` from the menu, plays it to its end and goes back to the
    // menu; a stage that cannot start is a loss (logged).
    StageReport PlayStage(int stage, double timeLimitSeconds = kDefaultTimeLimit);
    // Plays `count` stages from `first`, writing one line per stage to `out`.
    std::vector<StageReport> Play(int count, int first, std::FILE* out,
                                  double timeLimitSeconds = kDefaultTimeLimit);

private:
    engine::World& world_;
    engine::HeadlessDriver& driver_;
    std::string menuScene_;
    PlayStyle style_;
};

}  // namespace reef::autoplay
