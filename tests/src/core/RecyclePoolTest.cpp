/*
 * Checks that RecyclePool switches its object off in the frame in which the particle systems on it
 * and its children have all stopped, and that GameObjectPool then hands the same instance out
 * again. The fixture registers the component types first, then builds an inactive prefab from JSON
 * that names them. The tests step the world by hand and watch activeSelf().
 */
#include "src/core/RecyclePool.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "src/core/GameObjectPool.h"

namespace reef {
namespace {

using engine::GameObject;
using engine::Json;
using engine::ParticleSystem;

// At 0.02 s a frame, the root's 0.1 s duration takes 5 frames and its 0.2 s particles live for 10.
constexpr double kStep = 1.0 / 50;

// A hit effect: a quick flash on the root and longer-lived sparks on a child.
const char* kEffect = R"({
    "name": "HitEffect", "active": false,
    "components": [ { "type": "RecyclePool" },
                    { "type": "ParticleSystem", "loop": false, "duration": 0.1, "rateOverTime": 0,
                      "bursts": [ {"time": 0, "count": 3} ], "startLifetime": 0.2, "randomSeed": 5 } ],
    "children": [ { "name": "sparks",
                    "components": [ { "type": "ParticleSystem", "loop": false, "duration": 0.2,
                                      "rateOverTime": 20, "startLifetime": [0.3, 0.5], "randomSeed": 11 } ] } ] })";

class RecyclePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.registry().Add<RecyclePool>("RecyclePool");
        world.registry().Add<GameObjectPool>("GameObjectPool");
        engine::RegisterParticleTypes(world.registry());
        prefab = world.CreateAsset(std::make_shared<const Json>(Json::parse(kEffect)), "Prefabs/Effects/Hit");
        ASSERT_NE(prefab, nullptr);
    }
    // The frame (counted from now) in which `effect` went inactive, or -1.
    // Checks that its particle systems had all stopped then, and not all a frame before.
    int FramesUntilRecycled(GameObject* effect, int limit = 200) {
        auto systems = effect->GetComponentsInChildren<ParticleSystem>(true);
        for (int frame = 1; frame <= limit; ++frame) {
            // Sampled before the frame runs, so a true value means that the effect outlived its
            // last system by at least a frame. An effect without any systems would also fail here,
            // as the value starts out true.
            bool allStoppedBefore = true;
            for (ParticleSystem* ps : systems) {
                allStoppedBefore = allStoppedBefore && ps->isStopped();
            }
            EXPECT_FALSE(allStoppedBefore)
                << "still active a frame after everything stopped (frame " << frame << ")";
            world.RunFrame(kStep);
            if (!effect->activeSelf()) {
                return frame;
            }
        }
        return -1;
    }
    engine::World world;
    GameObject* prefab = nullptr;
};

TEST_F(RecyclePoolTest, AnEffectGoesInactiveInTheFrameItsLastSystemStops) {
    // A twin outside any pool shows when the systems stop on their own.
    GameObject* twin = world.Instantiate(prefab);
    // Switched off before activation, so the twin stays active and its systems can be watched to
    // their end. Both copies use the seeds from the prefab and so should draw the same lifetimes.
    twin->GetComponent<RecyclePool>()->SetEnabled(false);
    twin->SetActive(true);
    GameObject* effect = world.Instantiate(prefab);
    effect->SetActive(true);
    auto twinSystems = twin->GetComponentsInChildren<ParticleSystem>(true);
    ASSERT_EQ(twinSystems.size(), 2u);

    int stoppedAt = -1;
    for (int frame = 1; frame <= 200 && stoppedAt < 0; ++frame) {
        world.RunFrame(kStep);
        const bool allStopped = twinSystems[0]->isStopped() && twinSystems[1]->isStopped();
        if (allStopped) {
            stoppedAt = frame;
        }
        // Compared in each frame of the loop, so switching off too early fails as well as too
        // late.
        EXPECT_EQ(effect->activeSelf(), !allStopped) << "frame " << frame;
    }
    // 20 frames are 0.4 s. Sparks come every 0.05 s during 0.2 s, so one born at 0.15 s with the
    // shortest life of 0.3 s lasts until 0.45 s, past this bound.
    ASSERT_GT(stoppedAt, 20) << "the sparks live for at least 0.3 s after the last is emitted";
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(RecyclePoolTest, AnObjectWithNoParticleSystemsGoesInactiveInItsFirstFrame) {
    GameObject* go = world.CreateGameObject("plain");
    // With nothing to wait for, the condition "all stopped" holds at once.
    go->AddComponent<RecyclePool>();
    world.RunFrame(kStep);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(RecyclePoolTest, AnEffectReusedFromThePoolPlaysAgain) {
    GameObjectPool* pool = GameObjectPool::Instance();
    GameObject* first = pool->CreateObject(prefab, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(first->activeSelf());
    const int firstRun = FramesUntilRecycled(first);
    ASSERT_GT(firstRun, 0);

    GameObject* again = pool->CreateObject(prefab, glm::vec3(4, 5, 6), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(again, first) << "the free instance is handed out again";
    for (ParticleSystem* ps : again->GetComponentsInChildren<ParticleSystem>(true)) {
        EXPECT_TRUE(ps->isPlaying()) << ps->path();
    }
    world.RunFrame(kStep);
    EXPECT_TRUE(again->activeSelf());
    // The root's burst comes at time 0, so live particles after one frame show that the system
    // began anew.
    EXPECT_GT(again->GetComponent<ParticleSystem>()->particleCount(), 0);
    // One frame was already run by hand after the reuse, hence the + 1: if the first run took 30
    // frames, the helper must return 29 here. Equal lengths rely on the fixed seeds, since spark
    // lifetimes vary from 0.3 to 0.5 s.
    EXPECT_EQ(FramesUntilRecycled(again) + 1, firstRun) << "the second run lasts as long as the first";
    EXPECT_EQ(pool->gameObjectPool["HitEffect"].size(), 1u);
}

TEST_F(RecyclePoolTest, ALoopingEffectStaysOut) {
    GameObject* effect = world.Instantiate(prefab);
    effect->GetComponent<ParticleSystem>()->loop = true;
    effect->SetActive(true);
    // 100 frames are 2 s, well past the sparks' latest end at about 0.2 + 0.5 = 0.7 s, so by then
    // the looping root alone keeps the effect active.
    for (int i = 0; i < 100; ++i) {
        world.RunFrame(kStep);
    }
    EXPECT_TRUE(effect->activeSelf());
    // Clearing matters here: particles left alive could keep the root from counting as stopped for
    // up to 0.2 s, longer than the single frame that follows.
    effect->GetComponent<ParticleSystem>()->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
    world.RunFrame(kStep);
    EXPECT_FALSE(effect->activeSelf());
}

}  // namespace
}  // namespace reef
