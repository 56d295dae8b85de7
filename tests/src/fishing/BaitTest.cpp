// The lure a bait shot drops: its pulses, who it calls and how hard.

#include "src/fishing/Bait.h"

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "tests/src/fishing/FishFixture.h"

namespace reef::test {
namespace {

class BaitTest : public FishTest {
protected:
    void SetUp() override {
        FishTest::SetUp();
        // The lure's look: meshes and sparks.
        engine::RegisterRenderTypes(world->registry());
        engine::RegisterParticleTypes(world->registry());
    }

    // A lure at `at`, destroyed after 10 s as the bait shot leaves it.
    Bait* Drop(const glm::vec3& at) {
        engine::GameObject* holder = world->CreateGameObject("Bait");
        holder->transform()->SetPosition(at);
        auto* lure = holder->AddComponent<Bait>();
        world->Destroy(holder, 10.0);
        return lure;
    }

    // Pulses `lure` by hand until `done` holds; false when 500 pulses were not enough.
    template <typename Done>
    bool PulseUntil(Bait* lure, Done done) {
        for (int i = 0; i < 500; ++i) {
            lure->blast();
            if (done()) {
                return true;
            }
        }
        return false;
    }

    static bool Boosted(const BirdBase* fish, float speed, float seconds) {
        return fish->isaddspeed && fish->addspeedval == speed && fish->maxaddspeedtime == seconds;
    }

    const glm::vec3 here{0.0f, 5.0f, 30.0f};
};

TEST_F(BaitTest, PulsesOnItsFirstFrameThenEveryHalfSecondUntilItGoes) {
    engine::LogCapture logs;
    engine::Ref<Bait> lure(Drop(here));
    // Its look came with it, whole.
    EXPECT_NE(lure->transform()->Find("Lure/sway/capsule"), nullptr);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, ""), 0);
    Frames(1);
    EXPECT_EQ(lure->pulses(), 1);
    Frames(24);
    EXPECT_EQ(lure->pulses(), 1);
    Frames(2);
    EXPECT_EQ(lure->pulses(), 2);

    int last = 0;
    while (lure.alive()) {
        last = lure->pulses();
        Frames(1);
    }
    // Ten seconds of half-second pulses, counting the first one at once.
    EXPECT_GE(last, 20);
    EXPECT_LE(last, 21);
    EXPECT_NEAR(world->time().time, 10.0, 0.05);
}

TEST_F(BaitTest, ANewcomerRacesInAndAFishCalledAgainGetsTheSmallerBurst) {
    const glm::vec3 near = here + glm::vec3(3.0f, 0.0f, 0.0f);
    BirdBase* fish = Spawn(kClownfish, 1.0f, &near);
    Frames(1);
    Bait* lure = Drop(here);
    fish->addspeedval = 0;
    fish->isaddspeed = false;

    ASSERT_TRUE(PulseUntil(lure, [&] { return fish->isaddspeed; }));
    EXPECT_TRUE(Boosted(fish, Bait::kNewLureSpeed, Bait::kNewLureSeconds));
    ASSERT_EQ(lure->birdlist.size(), 1u);
    // Its swim target is a point beside the lure: each axis from -2 to 1.
    const glm::vec3 offset = fish->nextv3 - here;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(offset[axis], -2.0f);
        EXPECT_LE(offset[axis], 1.0f);
        EXPECT_EQ(offset[axis], std::round(offset[axis]));
    }

    fish->isaddspeed = false;
    ASSERT_TRUE(PulseUntil(lure, [&] { return fish->isaddspeed; }));
    EXPECT_TRUE(Boosted(fish, Bait::kAgainLureSpeed, Bait::kAgainLureSeconds));
    EXPECT_EQ(lure->birdlist.size(), 1u);

    // Another lure has never called it: a newcomer's burst again.
    Bait* second = Drop(here + glm::vec3(0.0f, 0.0f, 2.0f));
    fish->isaddspeed = false;
    ASSERT_TRUE(PulseUntil(second, [&] { return fish->isaddspeed; }));
    EXPECT_TRUE(Boosted(fish, Bait::kNewLureSpeed, Bait::kNewLureSeconds));
}

TEST_F(BaitTest, EveryColliderInReachTakesARollBeforeItIsLookedAt) {
    // Scenery enabled before the fish comes first in the query: it takes a roll of every pulse too.
    engine::GameObject* rock = world->CreateGameObject("rock");
    rock->transform()->SetPosition(here + glm::vec3(-2.0f, 0.0f, 0.0f));
    rock->AddComponent<engine::BoxCollider>();
    const glm::vec3 near = here + glm::vec3(2.0f, 0.0f, 0.0f);
    BirdBase* fish = Spawn(kClownfish, 1.0f, &near);
    // Only its root collider: no head zone in reach to take rolls of its own.
    world->DestroyImmediate(fish->head.get());
    Frames(1);
    Bait* lure = Drop(here);
    fish->isaddspeed = false;

    // The same draws the lure will make: rock, fish, and three for a lure point when the fish is called.
    engine::Random predicted = world->random();
    int expectedPulse = 0;
    for (int pulse = 1; pulse <= 500 && expectedPulse == 0; ++pulse) {
        predicted.Range(0, 100);
        if (predicted.Range(0, 100) < Bait::kLureChance) {
            expectedPulse = pulse;
        }
    }
    ASSERT_GT(expectedPulse, 0);

    int pulse = 0;
    ASSERT_TRUE(PulseUntil(lure, [&] {
        ++pulse;
        return fish->isaddspeed;
    }));
    EXPECT_EQ(pulse, expectedPulse);
}

TEST_F(BaitTest, AFishWhoseRootHasNoColliderIsNeverCalled) {
    // Its body zones are children that forward hits: the lure only looks on the collider's own object.
    const glm::vec3 near = here + glm::vec3(2.0f, 0.0f, 0.0f);
    BirdBase* fish = Spawn(kClownfish, 1.0f, &near);
    world->DestroyImmediate(fish->gameObject()->GetComponent<engine::SphereCollider>());
    Frames(1);
    Bait* lure = Drop(here);
    fish->isaddspeed = false;
    EXPECT_FALSE(PulseUntil(lure, [&] { return fish->isaddspeed; }));
    EXPECT_TRUE(lure->birdlist.empty());
}

TEST_F(BaitTest, AFishOutOfReachIsNeverCalled) {
    const glm::vec3 far = here + glm::vec3(Bait::kRadius + 1.0f, 0.0f, 0.0f);
    BirdBase* fish = Spawn(kClownfish, 1.0f, &far);
    Frames(1);
    Bait* lure = Drop(here);
    fish->isaddspeed = false;
    EXPECT_FALSE(PulseUntil(lure, [&] { return fish->isaddspeed; }));
}

}  // namespace
}  // namespace reef::test
