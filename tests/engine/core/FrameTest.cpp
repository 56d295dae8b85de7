/*
 * Checks what one call of World::RunFrame does to the registered systems and to the clock. The
 * probes share one vector, so the order of its entries is the order in which the phases ran. The
 * second test changes the time scale between frames and then reads the summed times.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::kStep;

namespace {

struct Probe : IFrameSystem {
    Probe(std::vector<std::string>* out, std::string name) : out(out), name(std::move(name)) {}
    std::vector<std::string>* out;
    std::string name;
    void RunPhase(World&) override { out->push_back(name); }
};

TEST(FrameTest, PhasesRunInTheirFixedOrderAndAreTimed) {
    World world;
    std::vector<std::string> seen;
    Probe input(&seen, "input"), tweens(&seen, "tweens"), physics(&seen, "physics"), render(&seen, "render");
    // Added out of order on purpose: the phase decides, not the order of adding.
    world.AddSystem(FramePhase::Render, &render);
    world.AddSystem(FramePhase::PhysicsSync, &physics);
    world.AddSystem(FramePhase::Tweens, &tweens);
    world.AddSystem(FramePhase::Input, &input);
    world.RunFrame(kStep);
    EXPECT_THAT(seen, ElementsAre("input", "tweens", "physics", "render"));
    EXPECT_EQ(world.timings().frames, 1u);
    // The first frame left four entries. Without the render probe the second adds three, which
    // makes seven.
    world.RemoveSystem(FramePhase::Render, &render);
    world.RunFrame(kStep);
    EXPECT_EQ(seen.size(), 7u);
}

TEST(FrameTest, TimeFollowsTheScale) {
    World world;
    world.RunFrame(kStep);
    world.time().timeScale = 0.01;
    world.RunFrame(kStep);
    world.time().timeScale = 0;
    world.RunFrame(kStep);
    EXPECT_EQ(world.time().frameCount, 3u);
    // Scaled time gets 0.02, then 0.02 * 0.01 = 0.0002, then nothing; unscaled time gets 0.02 from
    // all three frames.
    EXPECT_NEAR(world.time().time, 0.02 + 0.0002, 1e-12);
    EXPECT_NEAR(world.time().unscaledTime, 0.06, 1e-12);
    EXPECT_DOUBLE_EQ(world.time().deltaTime, 0.0);
    world.time().timeScale = 1;
    world.RunFrame(5.0);  // a hitch is capped
    EXPECT_NEAR(world.time().deltaTime, world.time().maximumDeltaTime, 1e-12);
}

}  // namespace
