/*
 * Exercises how managers are found and made through Instance(): an absent one is created, an
 * existing one is found by a search of the scene, and a destroyed one is replaced. Each
 * MonoSingleton test builds a World first, because the managers live on game objects inside it.
 * The plain Singleton at the end needs no world and keeps its state between accesses.
 */
#include <gtest/gtest.h>

#include "src/core/MonoSingleton.h"
#include "src/core/Singleton.h"

using namespace reef;

namespace {

constexpr double kStep = 1.0 / 50.0;

struct ScoreManager : MonoSingleton<ScoreManager> {
    int awakes = 0;
    void Awake() override { ++awakes; }
};

// Asks for its own Instance while being made, as managers that wire themselves up in Awake do.
struct EagerManager : MonoSingleton<EagerManager> {
    EagerManager* seenInAwake = nullptr;
    // Runs while the outer Instance() call is still creating this component, so the inner call has
    // to return this same object instead of starting a second creation.
    void Awake() override { seenInAwake = Instance(); }
};

TEST(MonoSingletonTest, AbsentManagerIsMadeOnAnObjectNamedAfterIt) {
    engine::World world;
    ScoreManager* m = ScoreManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "ScoreManager");
    EXPECT_EQ(m->awakes, 1);
    EXPECT_EQ(ScoreManager::Instance(), m);
    EXPECT_EQ(world.FindObjectsOfType<ScoreManager>().size(), 1u);
}

TEST(MonoSingletonTest, CreationReentersWithoutMakingASecond) {
    engine::World world;
    EagerManager* m = EagerManager::Instance();
    EXPECT_EQ(m->seenInAwake, m);
    EXPECT_EQ(world.FindObjectsOfType<EagerManager>().size(), 1u);
}

TEST(MonoSingletonTest, DuplicatesAreLoggedOncePerEmptyAccess) {
    engine::World world;
    auto* first = world.CreateGameObject("a")->AddComponent<ScoreManager>();
    world.CreateGameObject("b")->AddComponent<ScoreManager>();
    // The capture starts once both components exist, so the count below covers just the two
    // Instance() calls.
    engine::LogCapture capture;
    EXPECT_EQ(ScoreManager::Instance(), first);
    EXPECT_EQ(ScoreManager::Instance(), first);  // found: no search, no second line
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "ScoreManager的实例在当前场景不唯一"), 1);
}

TEST(MonoSingletonTest, DestroyedManagerIsFoundAgainOrRemade) {
    engine::World world;
    ScoreManager* first = ScoreManager::Instance();
    auto* spare = world.CreateGameObject("spare")->AddComponent<ScoreManager>();
    world.Destroy(first->gameObject());
    world.RunFrame(kStep);
    EXPECT_EQ(ScoreManager::Instance(), spare);
    world.Destroy(spare->gameObject());
    world.RunFrame(kStep);
    ScoreManager* remade = ScoreManager::Instance();
    // A comparison with the old pointers would prove nothing, since a new object may land on a
    // freed address; the count of one carries the check.
    EXPECT_NE(remade, nullptr);
    EXPECT_EQ(world.FindObjectsOfType<ScoreManager>().size(), 1u);
}

TEST(MonoSingletonTest, EachWorldBringsItsOwnManager) {
    ScoreManager* inFirst = nullptr;
    {
        engine::World world;
        inFirst = ScoreManager::Instance();
        EXPECT_NE(inFirst, nullptr);
    }
    engine::World second;
    ScoreManager* inSecond = ScoreManager::Instance();
    // The world of the second manager is compared, not the pointers: inFirst dangles once its
    // world has ended.
    EXPECT_EQ(&inSecond->gameObject()->world(), &second);
}

class Registry : public Singleton<Registry> {
public:
    int value = 0;

private:
    // The base class makes the instance, so it needs friendship to reach the private constructor.
    friend class Singleton<Registry>;
    Registry() = default;
};

TEST(SingletonTest, OneInstanceMadeOnFirstUse) {
    Registry::Instance().value = 3;
    EXPECT_EQ(Registry::Instance().value, 3);
    EXPECT_EQ(&Registry::Instance(), &Registry::Instance());
}

}  // namespace
