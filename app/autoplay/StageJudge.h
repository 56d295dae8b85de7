#pragma once
// Decides when a headless stage is over where the battle screen does not:
// lost when the player dies or the stage runs past its time limit. Without a
// battle screen it also stands in for its end checks: won once the score
// reaches the stage goal, lost when the bullets run out below the goal.

#include <string>

namespace reef::autoplay {

enum class StageResult { Running, Win, Lose };

// Why a stage ended, for the log.
enum class StageEnd { None, GoalReached, Died, OutOfBullets, TimeUp };
const char* StageEndName(StageEnd end);

struct StageProgress {
    int score = 0;
    int goal = 0;  // the wave manager's sumAttack; 0 until the creatures are spawned
    int bullets = 0;
    bool died = false;
    // A sniper bullet is still flying in slowed time: it may yet score.
    bool slowTime = false;
};

class StageJudge {
public:
    // Seconds of unscaled time a stage may last; seconds the last bullet gets to land.
    explicit StageJudge(double timeLimitSeconds = 180.0, double lastBulletSeconds = 2.0);

    // One frame of `dt` unscaled seconds has run with this progress.
    StageResult Judge(const StageProgress& progress, double dt);

    // With a battle screen that ends the stage itself (stars, empty gun), only a death
    // and the time limit are judged here; the game's own state tells the rest.
    void SetGameDecides(bool decides) { gameDecides_ = decides; }

    StageEnd end() const { return end_; }
    double elapsed() const { return elapsed_; }

private:
    double timeLimit_;
    double lastBullet_;
    double elapsed_ = 0;
    double emptyFor_ = 0;
    bool hadBullets_ = false;
    bool gameDecides_ = false;
    StageEnd end_ = StageEnd::None;
};

}  // namespace reef::autoplay
