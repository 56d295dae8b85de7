/*
 * Drives a ParticleSystem through a real World and checks how many particles live, what values
 * they start with, and when the system counts as playing, emitting or stopped. Most tests
 * configure a system through Make, advance it with Run in fixed frames, and compare the count with
 * what rate, bursts and lifetimes add up to. Two call Simulate directly to cover many cycles in
 * one step. The last two build the component from a JSON document instead. Tests that loop over
 * cases share one World, so they switch each system off before making the next.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// 0.02 s, so 50 frames make one second; the frame counts in the tests are worked out from this.
constexpr double kStep = 1.0 / 50;

// Holds the World and the two helpers that make a system and step time. A fresh World per test
// means no system or time scale carries over.
class ParticleSystemTest : public ::testing::Test {
protected:
    // A system set up by `configure` before its object is enabled, as a prefab would be.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& configure) {
        GameObject* go = world.CreateGameObject("fx");
        // Inactive while it is set up, so that enabling, which starts play, sees the configured
        // fields and not the defaults.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        // A fixed seed makes the random draws the same on each run.
        ps->randomSeed = 7;
        // Far longer than the simulated time of the tests, so particles do not die and the count
        // equals the number emitted. It is set before configure, which lets a test choose a
        // shorter life.
        ps->startLifetime = 100.0f;
        configure(*ps);
        go->SetActive(true);
        return ps;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.RunFrame(kStep);
        }
    }
    World world;
};

TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyParticlesPerSecond) {
    struct Case {
        float rate;
        int frames;
        int expected;
    };
    // Expected is rate times seconds, with a part of a particle not yet emitted: 25 a second for
    // 25 frames is 25 * 0.5 = 12.5, so 12. The row of 7 gives 7 * 2 = 14, which fails if the
    // fraction left over from each frame is dropped.
    for (const Case& c :
         {Case{10, 50, 10}, Case{25, 25, 12}, Case{50, 5, 5}, Case{7, 100, 14}, Case{0, 50, 0}}) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", frames " << c.frames);
        ParticleSystem* ps = Make([&](ParticleSystem& p) { p.rateOverTime = c.rate; });
        Run(c.frames);
        EXPECT_EQ(ps->particleCount(), c.expected);
        // The world goes on to the next case, and this system should not keep running in it.
        ps->gameObject()->SetActive(false);
    }
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAtTheirTime) {
    // Each cycle of one second adds 5 at its start and 3 at its middle. The frame counts stop just
    // short of a burst and then just past it, so that rounding in the summed time cannot decide
    // the result.
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.duration = 1;
        p.bursts = {{0.0f, 5}, {0.5f, 3}};
    });
    Run(1);
    EXPECT_EQ(ps->particleCount(), 5) << "a burst at 0 fires in the first frame";
    Run(23);  // 0.48 s
    EXPECT_EQ(ps->particleCount(), 5);
    Run(3);  // 0.54 s
    EXPECT_EQ(ps->particleCount(), 8);
    Run(22);  // 0.98 s
    EXPECT_EQ(ps->particleCount(), 8);
    Run(3);  // 1.04 s: the loop begins its second cycle
    EXPECT_EQ(ps->particleCount(), 13);
    // 102 frames are 2.04 s: the burst at 1.5 adds 3 and the one at 2.0 adds 5, so 13 becomes 21.
    Run(50);
    EXPECT_EQ(ps->particleCount(), 21);
}

TEST_F(ParticleSystemTest, OneLongFrameFiresEveryBurstItSpans) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.duration = 0.1f;
        p.bursts = {{0.0f, 1}};
    });
    // Cycles begin at 0, 0.1, 0.2 and 0.3, each with its own burst of one. A system that handled
    // only one cycle per step would show fewer.
    ps->Simulate(0.35);  // three whole cycles and a part of the fourth
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.loop = false;
        p.duration = 1;
        p.bursts = {{0.0f, 4}};
        p.startLifetime = 0.5f;
    });
    Run(1);
    EXPECT_EQ(ps->particleCount(), 4);
    // The frame that emits a particle does not age it, so 25 frames in all give an age of 24 *
    // 0.02 = 0.48.
    Run(24);  // aged 0.48 s
    EXPECT_EQ(ps->particleCount(), 4);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.age, 0.48f, 1e-4f);
    }
    // Reaching the lifetime is enough to die; the age need not pass it.
    Run(1);  // aged 0.5 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "the cycle of one second has not ended";
    EXPECT_FALSE(ps->isStopped());
    // 52 frames are 1.04 s, past the single cycle, and with no particle left the system stops by
    // itself.
    Run(26);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, RandomLifetimesStayInsideTheirRange) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.loop = false;
        p.duration = 0.1f;
        p.bursts = {{0.0f, 200}};
        p.startLifetime = MinMaxFloat(0.2f, 0.6f);
    });
    Run(1);
    ASSERT_EQ(ps->particleCount(), 200);
    // Both start values lie on the far side of the range, so the first particle replaces them.
    float shortest = 1;
    float longest = 0;
    for (const Particle& p : ps->particles()) {
        shortest = std::min(shortest, p.lifetime);
        longest = std::max(longest, p.lifetime);
    }
    EXPECT_GE(shortest, 0.2f);
    EXPECT_LE(longest, 0.6f);
    // A quarter of the range lies below 0.3 and a quarter above 0.5, so 200 even draws are all but
    // certain to reach both.
    EXPECT_LT(shortest, 0.3f) << "the draws should spread over the range";
    EXPECT_GT(longest, 0.5f);
    Run(15);  // 0.32 s: some have died, some live
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 200);
    // 31 frames bring the particles to an age of 30 * 0.02 = 0.6, the longest life that can be
    // drawn, and the cycle of 0.1 s is long over.
    Run(15);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndIsStoppedWaitsForTheLastParticle) {
    // One particle per frame, each living ten frames, so some are always near their end when Stop
    // is called.
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 50;
        p.startLifetime = 0.2f;
    });
    Run(20);
    const int alive = ps->particleCount();
    ASSERT_GT(alive, 0);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isStopped()) << "particles are still alive";
    // One frame is enough to see the count fall: the oldest particle dies and none is born to
    // replace it.
    Run(1);
    EXPECT_LT(ps->particleCount(), alive) << "no new particles after Stop";
    // Even the youngest particle has passed its 0.2 s by now.
    Run(10);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, StopAndClearIsStoppedAtOnce) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.rateOverTime = 50; });
    Run(5);
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    // Checked without running a frame, so the clearing must happen inside Stop itself.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, ClearRemovesParticlesButKeepsEmitting) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.rateOverTime = 50; });
    Run(10);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Clear();
    // Also checked before the next frame, since emission goes on and would fill the list again.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    Run(5);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ClearAfterTheLastCycleStopsTheSystem) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.loop = false;
        p.duration = 0.1f;
        p.rateOverTime = 100;
    });
    // 0.2 s is twice the only cycle, so emission is over and the system still plays only because
    // its particles live for 100 s.
    Run(10);
    ASSERT_TRUE(ps->isPlaying());
    // Takes away the last thing that kept it playing; the change to stopped must not wait for a
    // frame.
    ps->Clear();
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, LoopKeepsEmittingWhereOneCycleEnds) {
    struct Case {
        bool loop;
        int expected;
    };
    // 150 frames are 3 s: one cycle at 10 a second gives 10, three cycles give 30.
    for (const Case& c : {Case{false, 10}, Case{true, 30}}) {
        SCOPED_TRACE(c.loop ? "loop" : "once");
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.loop = c.loop;
            p.duration = 1;
            p.rateOverTime = 10;
        });
        Run(150);
        EXPECT_EQ(ps->particleCount(), c.expected);
        EXPECT_EQ(ps->isEmitting(), c.loop);
        ps->gameObject()->SetActive(false);
    }
}

TEST_F(ParticleSystemTest, PlayAfterStopStartsANewCycle) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.duration = 1;
        p.bursts = {{0.0f, 2}};
    });
    // Stops at 0.6 s, in the middle of a cycle, so a Play that merely resumed would not meet the
    // burst at 0 and time() would not be 0.
    Run(30);
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    Run(5);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_DOUBLE_EQ(ps->time(), 0);
    Run(1);
    EXPECT_EQ(ps->particleCount(), 2) << "the burst at 0 fires again";
    ps->Play();  // already playing: nothing restarts
    Run(1);
    // A restart by the second Play would have fired the burst again and made this 4.
    EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleSystemTest, StartDelayHoldsTheFirstCycleBack) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.startDelay = 0.5f;
        p.bursts = {{0.0f, 3}};
    });
    // 24 frames are 0.48 s, just inside the delay. The system counts as playing while it waits, so
    // code that polls isPlaying does not take it for finished.
    Run(24);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    // 0.54 s in all: the delay is over and the cycle's own time has begun at 0, where the burst
    // sits.
    Run(3);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesUnlessTheSystemRunsOnUnscaledTime) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.rateOverTime = 50;
            p.useUnscaledTime = unscaled;
        });
        world.time().timeScale = 0;
        Run(10);
        // Unscaled time still advances 10 * 0.02 = 0.2 s, which at 50 a second makes 10.
        EXPECT_EQ(ps->particleCount(), unscaled ? 10 : 0);
        // The world is shared by both passes, so the scale goes back to normal before the next
        // system is made.
        world.time().timeScale = 1;
        ps->gameObject()->SetActive(false);
    }
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.maxParticles = 6;
        p.bursts = {{0.0f, 10}};
    });
    // The burst asks for 10 and only 6 fit; the rest are not emitted.
    Run(1);
    EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(ParticleSystemTest, StartValuesComeFromTheirConstantsOrRanges) {
    const glm::vec4 red(1, 0, 0, 1);
    const glm::vec4 blue(0, 0, 1, 1);
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.bursts = {{0.0f, 100}};
        p.startSize = MinMaxFloat(0.5f, 2.0f);
        p.startSpeed = 3.0f;
        p.startRotation = MinMaxFloat(-90.0f, 90.0f);
        p.startColor = MinMaxColor(red, blue);
        p.shape = ParticleShapeType::Sphere;
        p.shapeRadius = 0.5f;
    });
    Run(1);
    ASSERT_EQ(ps->particleCount(), 100);
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 2.0f);
        // The shape decides only the direction, so the length of the velocity must be the start
        // speed whatever the direction.
        EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-4f);
        EXPECT_GE(p.rotation, -90.0f);
        EXPECT_LE(p.rotation, 90.0f);
        EXPECT_FLOAT_EQ(p.color.g, 0.0f) << "a blend of red and blue has no green";
        // One draw blends the whole colour: at t it is (1 - t, 0, t), so red and blue add up to 1.
        // Drawing each channel by itself would break this.
        EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-5f);
        // Checked in the frame of birth, before movement can carry a particle out of the sphere.
        EXPECT_LE(glm::length(p.position), 0.5f + 1e-4f);
    }
}

TEST_F(ParticleSystemTest, ConeAndBoxShapesAimAlongForward) {
    struct Case {
        ParticleShapeType shape;
        float maxAngleDegrees;
    };
    // A box aims straight along +z, so its greatest angle is 0.
    for (const Case& c : {Case{ParticleShapeType::Cone, 25}, Case{ParticleShapeType::Box, 0}}) {
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.rateOverTime = 0;
            p.bursts = {{0.0f, 50}};
            p.shape = c.shape;
            p.shapeAngle = 25;
            p.shapeBoxSize = glm::vec3(2, 2, 2);
        });
        Run(1);
        for (const Particle& p : ps->particles()) {
            // For a unit vector, z is the cosine of its angle to forward. A smaller angle has a
            // larger cosine, hence the GE: 25 degrees asks for at least about 0.906. startSpeed
            // keeps its default, which must not be zero, as a zero velocity cannot be normalized.
            float cosAngle = glm::normalize(p.velocity).z;
            EXPECT_GE(cosAngle, std::cos(glm::radians(c.maxAngleDegrees)) - 1e-4f);
            if (c.shape == ParticleShapeType::Box) {
                // A size of 2 reaches 1 to either side of the centre.
                EXPECT_LE(std::abs(p.position.x), 1.0f + 1e-4f);
            }
        }
        ps->gameObject()->SetActive(false);
    }
}

TEST_F(ParticleSystemTest, GravityPullsDownAndWorldSpaceParticlesStayBehind) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        // Hides the fixture's World inside this loop; Make and Run still use the member.
        const bool world = space == ParticleSimulationSpace::World;
        SCOPED_TRACE(world ? "world" : "local");
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.rateOverTime = 0;
            p.bursts = {{0.0f, 1}};
            p.startSpeed = 0.0f;
            p.shape = ParticleShapeType::Box;
            // A box without size puts the particle exactly at the emitter, so its position can be
            // compared with one number.
            p.shapeBoxSize = glm::vec3(0);
            p.gravityModifier = 1;
            p.simulationSpace = space;
        });
        // The object is already active, but the burst fires only in the first frame, so the
        // particle is born at the moved and turned transform.
        ps->transform()->SetPosition(glm::vec3(10, 0, 0));
        // Turned upside down: gravity must still pull towards world -y.
        ps->transform()->SetEulerAngles(glm::vec3(0, 0, 180));
        Run(1);
        ASSERT_EQ(ps->particleCount(), 1);
        // World space stores where the emitter stood, local space stores the offset from it, which
        // is 0.
        EXPECT_NEAR(ps->particles()[0].position.x, world ? 10.0f : 0.0f, 1e-4f);
        Run(50);
        const Particle& p = ps->particles()[0];
        // A local velocity is relative to the upside-down object, where falling is +y, and has to
        // be turned into world axes before it is compared. One second of gravity after the birth
        // frame gives 9.81.
        glm::vec3 worldVelocity = world ? p.velocity : ps->transform()->TransformDirection(p.velocity);
        EXPECT_NEAR(worldVelocity.y, -9.81f, 1e-3f);
        ps->gameObject()->SetActive(false);
    }
}

TEST_F(ParticleSystemTest, DisablingClearsAndEnablingPlaysAgain) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.rateOverTime = 50; });
    Run(10);
    ps->gameObject()->SetActive(false);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());

    // Enabling starts a system only if playOnAwake allows it; this one keeps its default rate and
    // still emits nothing.
    ParticleSystem* idle = Make([](ParticleSystem& p) { p.playOnAwake = false; });
    Run(5);
    EXPECT_TRUE(idle->isStopped());
    EXPECT_EQ(idle->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ANonPositiveDurationIsReportedAndCannotHangAFrame) {
    // Has to exist before Make, since the warning is logged while the system is set up and
    // enabled.
    LogCapture capture;
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.duration = 0;
        p.rateOverTime = 0;
        p.bursts = {{0.0f, 1}};
        // High enough that the cap cannot hide a wrong number of cycles.
        p.maxParticles = 100000;
    });
    EXPECT_EQ(capture.Count(LogLevel::Warning, "duration"), 1);
    // Starts fall at 0, 0.01 and so on up to 0.09. Ending halfway through the tenth cycle keeps
    // rounding from adding or losing one.
    ps->Simulate(0.095);  // ten cycles begun on the 0.01 s floor
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, DocumentFieldsSurviveACopy) {
    // The type name in the document can be resolved only after this.
    RegisterParticleTypes(world.registry());
    Json doc = Json::parse(R"({
        "name": "spark", "active": false,
        "components": [ { "type": "ParticleSystem", "duration": 2, "loop": false, "startDelay": 0.25,
                          "rateOverTime": 4, "bursts": [ {"time": 0.5, "count": 12} ],
                          "startLifetime": [0.5, 1.5], "startSpeed": 2, "startSize": [0.1, 0.2],
                          "startColor": ["#ff0000", "#0000ff"], "gravityModifier": 0.5,
                          "simulationSpace": "World", "shape": "Sphere", "shapeRadius": 0.3,
                          "maxParticles": 40, "randomSeed": 9 } ] })");
    GameObject* original = world.InstantiateDocument(doc);
    // Copies the live object, not the document, so a field left out of the copying shows up in the
    // second pass of the loop.
    GameObject* copy = world.Instantiate(original);
    for (GameObject* go : {original, copy}) {
        auto* ps = go->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_FLOAT_EQ(ps->duration, 2);
        EXPECT_FALSE(ps->loop);
        EXPECT_FLOAT_EQ(ps->startDelay, 0.25f);
        EXPECT_EQ(ps->bursts, (std::vector<ParticleBurst>{{0.5f, 12}}));
        EXPECT_EQ(ps->startLifetime, MinMaxFloat(0.5f, 1.5f));
        // A single number becomes a constant, while a pair such as [0.5, 1.5] becomes a range.
        EXPECT_EQ(ps->startSpeed, MinMaxFloat(2.0f));
        EXPECT_EQ(ps->startColor, MinMaxColor(glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 1)));
        EXPECT_EQ(ps->simulationSpace, ParticleSimulationSpace::World);
        EXPECT_EQ(ps->shape, ParticleShapeType::Sphere);
        EXPECT_EQ(ps->maxParticles, 40);
        EXPECT_EQ(ps->randomSeed, 9u);
    }
}

TEST_F(ParticleSystemTest, ABadFieldValueIsReportedAndKeepsItsDefault) {
    RegisterParticleTypes(world.registry());
    LogCapture capture;
    Json doc = Json::parse(R"({ "name": "bad", "components": [ { "type": "ParticleSystem",
        "bursts": [ {"time": "soon"} ], "shape": "Donut", "startSize": [1, 2, 3] } ] })");
    GameObject* go = world.InstantiateDocument(doc);
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // A bad value costs only its own field: the component is still created, and each of the three
    // fields below keeps its default.
    EXPECT_TRUE(ps->bursts.empty());
    EXPECT_EQ(ps->shape, ParticleShapeType::Cone);
    EXPECT_EQ(ps->startSize, MinMaxFloat(1.0f));
    // At least one error for each bad field; the exact number is left open.
    EXPECT_GE(capture.Count(LogLevel::Error), 3);
    EXPECT_TRUE(capture.Contains("bursts"));
    EXPECT_TRUE(capture.Contains("shape"));
}

}  // namespace
}  // namespace engine
