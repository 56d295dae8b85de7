#include "app/autoplay/StageJudge.h"

namespace reef::autoplay {

const char* StageEndName(StageEnd end) {
    switch (end) {
        case StageEnd::None:
            return "none";
        case StageEnd::GoalReached:
            return "goal";
        case StageEnd::Died:
            return "died";
        case StageEnd::OutOfBullets:
            return "out-of-bullets";
        case StageEnd::TimeUp:
            return "time-up";
    }
    return "?";
}

StageJudge::StageJudge(double timeLimitSeconds, double lastBulletSeconds)
    : timeLimit_(timeLimitSeconds), lastBullet_(lastBulletSeconds) {}

StageResult StageJudge::Judge(const StageProgress& p, double dt) {
    if (end_ != StageEnd::None) {
        return end_ == StageEnd::GoalReached ? StageResult::Win : StageResult::Lose;
    }
    elapsed_ += dt;
    if (p.died) {
        end_ = StageEnd::Died;
        return StageResult::Lose;
    }
    // A goal of 0 means nothing was spawned (yet): it is never reached by itself.
    if (!gameDecides_ && p.goal > 0 && p.score >= p.goal) {
        end_ = StageEnd::GoalReached;
        return StageResult::Win;
    }
    if (p.bullets > 0) {
        hadBullets_ = true;
        emptyFor_ = 0;
    } else if (hadBullets_ && !p.slowTime && !gameDecides_) {
        // The bullets are handed out a moment after the start, and the last shot
        // may still kill: only a count that stays empty ends the stage.
        emptyFor_ += dt;
        if (emptyFor_ >= lastBullet_) {
            end_ = StageEnd::OutOfBullets;
            return StageResult::Lose;
        }
    }
    if (elapsed_ >= timeLimit_) {
        end_ = StageEnd::TimeUp;
        return StageResult::Lose;
    }
    return StageResult::Running;
}

}  // namespace reef::autoplay
