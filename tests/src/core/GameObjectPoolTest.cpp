/*
 * Checks how pooled objects are created, reused, closed and destroyed. The pool keeps a list per
 * template name; a request takes the first inactive entry, or makes a new object when none is
 * free. Closing only switches an object off, while removing a key or everything destroys the
 * objects. Frames are run by hand so that delayed closes and deferred destruction take effect. The
 * last test repeats scene loads to show that the pool and its objects survive them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "src/core/GameObjectPool.h"
#include "src/core/IReset.h"

using namespace reef;
using engine::GameObject;

namespace {

// Delays become frame counts through this step: 0.5 s is 25 frames and 0.2 s is 10.
constexpr double kStep = 1.0 / 50.0;

// Records how often it was reset and whether its object was active at that moment. The flag starts
// as true, so false can only come from a reset made while the object was switched off.
struct Bullet : engine::Component, IReset {
    int resets = 0;
    bool activeWhenReset = true;
    void ResetStatus() override {
        ++resets;
        activeWhenReset = gameObject()->activeSelf();
    }
};

class GameObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.registry().Add<Bullet>("Bullet");
        world.registry().Add<GameObjectPool>("GameObjectPool");
        prefab = world.CreateGameObject("Bullet_Prefab");
        prefab->AddComponent<Bullet>();
        // The template is switched off, yet objects made from it must come out active, so the pool
        // has to activate them itself.
        prefab->SetActive(false);
        pool = GameObjectPool::Instance();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.RunFrame(kStep);
        }
    }
    engine::World world;
    GameObject* prefab = nullptr;
    GameObjectPool* pool = nullptr;
};

TEST_F(GameObjectPoolTest, ReusesTheFirstFreeInstanceAndResetsItBeforeActivation) {
    GameObject* a = pool->CreateObject(prefab, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject* b = pool->CreateObject(prefab, {2, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(a, b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool->gameObjectPool["Bullet_Prefab"].size(), 2u);
    pool->CloseGameObjectImmediately(a);
    pool->CloseGameObjectImmediately(b);
    GameObject* c = pool->CreateObject(prefab, {9, 0, 0}, glm::quat(1, 0, 0, 0));
    // Both objects are free, and the first in the list wins rather than the one closed last.
    EXPECT_EQ(c, a);
    EXPECT_FLOAT_EQ(c->transform()->position().x, 9.0f);
    auto* bullet = c->GetComponent<Bullet>();
    // The count is one because only reuse resets an object; its first creation does not.
    EXPECT_EQ(bullet->resets, 1);
    EXPECT_FALSE(bullet->activeWhenReset);
    EXPECT_EQ(pool->gameObjectPool["Bullet_Prefab"].size(), 2u);
}

TEST_F(GameObjectPoolTest, ReusedInstanceMovesToTheLastSiblingPlace) {
    GameObject* parent = world.CreateGameObject("BulletPool");
    GameObject* a = pool->CreateObject(prefab, parent->transform());
    pool->CreateObject(prefab, parent->transform());
    pool->CloseGameObjectImmediately(a);
    EXPECT_EQ(pool->CreateObject(prefab, parent->transform()), a);
    // It started at index 0 and had to move behind its sibling, so a reused object sits where a
    // new one would have been added.
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
}

TEST_F(GameObjectPoolTest, DelayedCloseKeepsItActiveForItsTimeAndSparesALaterUse) {
    GameObject* a = pool->CreateObject(prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    pool->CloseGameObjectDelay(a, 0.5f);
    // 24 frames make 0.48 s, so the object must still be on; the next frame completes the 0.5 s.
    Frames(24);
    EXPECT_TRUE(a->activeSelf());
    Frames(1);
    EXPECT_FALSE(a->activeSelf());

    // Closed early and handed out again: the old delayed close must leave the new use alone.
    GameObject* b = pool->CreateObject(prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(b, a);
    pool->CloseGameObjectDelay(b, 0.2f);
    pool->CloseGameObjectImmediately(b);
    GameObject* again = pool->CreateObject(prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(again, a);
    // 20 frames are 0.4 s, well past the 0.2 s of the old delayed close, which must have lost its
    // hold on the object when it was closed early.
    Frames(20);
    EXPECT_TRUE(again->activeSelf());
}

TEST_F(GameObjectPoolTest, InstancesDestroyedWithTheirParentArePurged) {
    GameObject* holder = world.CreateGameObject("holder");
    pool->CreateObject(prefab, holder->transform());
    world.Destroy(holder);
    Frames(1);
    GameObject* fresh = pool->CreateObject(prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
    // The dead entry must be dropped from the list before the new object is added, otherwise the
    // size would be two.
    EXPECT_EQ(pool->gameObjectPool["Bullet_Prefab"].size(), 1u);
}

TEST_F(GameObjectPoolTest, CloseByKeyRemoveKeyAndRemoveAll) {
    GameObject* a = pool->CreateObject(prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // Held through a Ref because it tests false once the object is destroyed, whereas the plain
    // pointer above cannot be used after RemoveKey.
    engine::Ref<GameObject> b(pool->CreateObject(prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0)));
    pool->CloseGameObjectWithKey("Bullet_Prefab");
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    pool->RemoveKey(prefab);
    // Destruction is checked after a frame, because it need not be complete when RemoveKey
    // returns.
    Frames(1);
    EXPECT_FALSE(b);
    EXPECT_EQ(pool->gameObjectPool.count("Bullet_Prefab"), 0u);
    engine::Ref<GameObject> c(pool->CreateObject(prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0)));
    pool->RemoveAll();
    Frames(1);
    EXPECT_FALSE(c);
    EXPECT_TRUE(pool->gameObjectPool.empty());
}

TEST_F(GameObjectPoolTest, NullTemplateIsReported) {
    engine::LogCapture capture;
    EXPECT_EQ(pool->CreateObject(nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "template is null"), 1);
}

// The coin burst's objects hang under the persistent canvas: the pool that made
// them was rebuilt with every scene, and each new one made them again.
TEST(GameObjectPoolLifetimeTest, APoolWithObjectsUnderAPersistentParentOutlivesTheScene) {
    engine::World world;
    world.registry().Add<GameObjectPool>("GameObjectPool");
    GameObject* prefab = world.CreateGameObject("Coin");
    prefab->SetActive(false);
    // The template must survive the scene loads as well, since the same pointer is used for every
    // stage.
    world.DontDestroyOnLoad(prefab);
    GameObject* canvas = world.CreateGameObject("UICanvas");
    world.DontDestroyOnLoad(canvas);
    // Answers every scene name with the same document, which holds an object with a
    // GameObjectPool. Each load thus offers a new pool while the earlier one may still be alive.
    struct Scenes : engine::IResourceProvider {
        GameObject* LoadPrefab(std::string_view) override { return nullptr; }
        std::shared_ptr<const engine::Json> LoadSceneDocument(std::string_view) override {
            return std::make_shared<const engine::Json>(engine::Json::parse(
                R"({"objects": [{"name": "GameObjectPool", "components": [{"type": "GameObjectPool"}]}]})"));
        }
        bool HasPrefab(std::string_view) const override { return false; }
    } scenes;
    world.SetResources(&scenes);
    size_t objectsAfterFirstStage = 0;
    for (int stage = 0; stage < 20; ++stage) {
        ASSERT_TRUE(world.scenes().LoadSceneNow(stage % 2 == 0 ? "Menu" : "场景1"));
        world.RunFrame(kStep);
        // A won stage's coin burst: thirteen coins under the canvas, given back when they land.
        std::vector<GameObject*> coins;
        for (int i = 0; i < 13; ++i) {
            coins.push_back(GameObjectPool::Instance()->CreateObject(prefab, canvas->transform()));
        }
        for (GameObject* coin : coins) {
            // The coins are switched off directly, without telling the pool, so being inactive
            // must be enough to mark them as free.
            coin->SetActive(false);
        }
        world.RunFrame(kStep);
        // The baseline is taken in the second round, when both scene names have been loaded once
        // and the pool has had a chance to reuse its coins.
        if (stage == 1) {
            objectsAfterFirstStage = world.objectCount();
        }
    }
    EXPECT_EQ(world.objectCount(), objectsAfterFirstStage);
    // Thirteen children mean that the first burst's coins served all the stages; without reuse
    // there would be 20 times 13, or 260.
    EXPECT_EQ(canvas->transform()->childCount(), 13);
    EXPECT_EQ(world.FindObjectsOfType<GameObjectPool>(true).size(), 1u);
}

}  // namespace
