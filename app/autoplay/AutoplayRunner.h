#pragma once
// Plays stages headless with the bot and reports each one in a line:
// "stage=S stars=X score=Y goal=G bullets=B result=win|lose".

#include <cstdio>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/StageJudge.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessDriver.h"

namespace reef::autoplay {

struct StageReport {
    int stage = 0;
    int stars = 0;
    int score = 0;
    int goal = 0;
    int bullets = 0;
    bool won = false;
    StageEnd end = StageEnd::None;
    uint64_t frames = 0;
    BotStats bot;
};

std::string FormatStageLine(const StageReport& report);

class AutoplayRunner {
public:
    // Three minutes of play, in unscaled seconds.
    static constexpr double kDefaultTimeLimit = 180.0;

    AutoplayRunner(engine::World& world, engine::HeadlessDriver& driver) : world_(world), driver_(driver) {}

    // Starts `stage` and plays it to its end; a stage that cannot start is a loss (logged).
    StageReport PlayStage(int stage, double timeLimitSeconds = kDefaultTimeLimit);
    // Plays `count` stages from `first`, writing one line per stage to `out`.
    std::vector<StageReport> Play(int count, int first, std::FILE* out,
                                  double timeLimitSeconds = kDefaultTimeLimit);

private:
    engine::World& world_;
    engine::HeadlessDriver& driver_;
};

}  // namespace reef::autoplay
