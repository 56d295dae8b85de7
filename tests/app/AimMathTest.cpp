// The bot's angle and drag arithmetic, and the end-of-stage stand-in checks.
#include <gtest/gtest.h>

#include "app/autoplay/AimMath.h"
#include "app/autoplay/StageJudge.h"

namespace reef::autoplay {
namespace {

TEST(AimMath, ErrorPointsTheWayTheViewMustTurn) {
    struct Case {
        const char* what;
        glm::vec3 direction;
        glm::vec3 target;
        glm::vec2 expected;  // degrees: yaw right +, pitch up +
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 1}, {0, 0, 10}, {0, 0}},
        {"right", {0, 0, 1}, {10, 0, 10}, {45, 0}},
        {"left", {0, 0, 1}, {-10, 0, 10}, {-45, 0}},
        {"up", {0, 0, 1}, {0, 10, 10}, {0, 45}},
        {"down", {0, 0, 1}, {0, -10, 10}, {0, -45}},
        // Across the ±180 seam the short way round is taken (facing -z, -x is to the right).
        {"behind, across the seam", {0.01f, 0, -1}, {-0.01f, 0, -1}, {1.1459f, 0}},
    };
    for (const Case& c : cases) {
        engine::Ray ray{{0, 0, 0}, glm::normalize(c.direction)};
        glm::vec2 e = AimError(ray, c.target);
        EXPECT_NEAR(e.x, c.expected.x, 0.01f) << c.what;
        EXPECT_NEAR(e.y, c.expected.y, 0.01f) << c.what;
    }
}

TEST(AimMath, DragFollowsTheErrorAndIsCapped) {
    TurnModel turn;  // 0.1 degree per pixel of speed, recoverTime 10
    const double dt = 0.02;
    glm::vec2 right = PlanDrag({10, 0}, turn, dt, 0.5f, 1000.0f);
    EXPECT_GT(right.x, 0);
    EXPECT_EQ(right.y, 0);
    glm::vec2 down = PlanDrag({0, -10}, turn, dt, 0.5f, 1000.0f);
    EXPECT_LT(down.y, 0);
    glm::vec2 capped = PlanDrag({90, -90}, turn, dt, 1.0f, 40.0f);
    EXPECT_EQ(capped.x, 40.0f);
    EXPECT_EQ(capped.y, -40.0f);
    // Already turning fast enough toward the target: the finger moves back to brake.
    TurnModel fast = turn;
    fast.speed = {2000, 0};
    EXPECT_LT(PlanDrag({1, 0}, fast, dt, 0.5f, 1000.0f).x, 0);
    // A paused frame asks for nothing.
    EXPECT_EQ(PlanDrag({10, 10}, turn, 0.0, 0.5f, 40.0f), glm::vec2(0));
}

TEST(AimMath, PlannedSpeedTurnsTheWholeWayWithoutOvershoot) {
    // Replays the aim camera's smoothing: the speed after each frame, then the turn.
    TurnModel turn;
    turn.recoverTime = 5;
    const double dt = 0.02;
    float error = 30.0f;
    float maxOvershoot = 0;
    for (int frame = 0; frame < 400; ++frame) {
        glm::vec2 drag = PlanDrag({error, 0}, turn, dt, 0.6f, 60.0f);
        float alpha = static_cast<float>(dt) * turn.recoverTime;
        turn.speed.x += (drag.x / static_cast<float>(dt) - turn.speed.x) * alpha;
        error -= turn.degreesPerPixel * static_cast<float>(dt) * turn.speed.x;
        maxOvershoot = std::max(maxOvershoot, -error);
    }
    EXPECT_NEAR(error, 0.0f, 0.05f);
    EXPECT_LT(maxOvershoot, 1.0f);
}

TEST(StageJudge, EndsEachWayOnce) {
    constexpr double dt = 0.02;
    struct Step {
        StageProgress progress;
        int frames;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        StageResult result;
        StageEnd end;
    };
    const Case cases[] = {
        {"goal reached",
         {{{0, 500, 10, false, false}, 5}, {{500, 500, 9, false, false}, 1}},
         StageResult::Win,
         StageEnd::GoalReached},
        {"death",
         {{{0, 500, 10, false, false}, 5}, {{100, 500, 9, true, false}, 1}},
         StageResult::Lose,
         StageEnd::Died},
        // The gun is empty before its bullets are handed out: not a loss.
        {"bullets not handed out yet",
         {{{0, 500, 0, false, false}, 200}},
         StageResult::Running,
         StageEnd::None},
        {"out of bullets below the goal",
         {{{0, 500, 3, false, false}, 5}, {{200, 500, 0, false, false}, 100}},
         StageResult::Lose,
         StageEnd::OutOfBullets},
        // The last bullet flying in slowed time still gets its chance.
        {"last sniper bullet in flight",
         {{{0, 500, 1, false, false}, 5}, {{200, 500, 0, false, true}, 300}},
         StageResult::Running,
         StageEnd::None},
        {"last bullet scores the goal",
         {{{0, 500, 1, false, false}, 5},
          {{200, 500, 0, false, false}, 50},
          {{500, 500, 0, false, false}, 1}},
         StageResult::Win,
         StageEnd::GoalReached},
        // Nothing spawned: a goal of 0 is not won by a score of 0.
        {"no goal", {{{0, 0, 5, false, false}, 100}}, StageResult::Running, StageEnd::None},
        {"time up", {{{0, 500, 5, false, false}, 9001}}, StageResult::Lose, StageEnd::TimeUp},
    };
    for (const Case& c : cases) {
        StageJudge judge(180.0, 2.0);
        StageResult r = StageResult::Running;
        for (const Step& s : c.steps) {
            for (int i = 0; i < s.frames; ++i) {
                r = judge.Judge(s.progress, dt);
            }
        }
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(judge.end(), c.end) << c.what;
    }
    // Once decided, later frames change nothing.
    StageJudge judge;
    judge.Judge({500, 500, 3, false, false}, dt);
    EXPECT_EQ(judge.Judge({500, 500, 3, true, false}, dt), StageResult::Win);
    EXPECT_EQ(judge.end(), StageEnd::GoalReached);
}

}  // namespace
}  // namespace reef::autoplay
