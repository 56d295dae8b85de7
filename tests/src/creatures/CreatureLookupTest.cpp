/*
 * Checks how FindCreatureInterface climbs from a collider or game object through its ancestors to
 * a component that offers the wanted interface. Chain puts creatures with different interfaces on
 * different levels, so the returned pointer tells where the search ended.
 */
#include "src/creatures/CreatureLookup.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/FakeCreatures.h"

namespace reef::test {
namespace {

// root (creature) / mid (creature) / leaf (collider)
struct Chain {
    // Parents must exist before their children, as each child is created under its parent's
    // transform.
    explicit Chain(engine::World& world) {
        root = world.CreateGameObject("root");
        mid = world.CreateGameObject("mid", root->transform());
        leaf = world.CreateGameObject("leaf", mid->transform());
        rootInfo = root->AddComponent<TimidCreature>();
        midInfo = mid->AddComponent<FakeCreature>();
        collider = leaf->AddComponent<engine::SphereCollider>();
    }
    // These pointers lead into the world given to the constructor, so that world has to outlive
    // the Chain.
    engine::GameObject* root;
    engine::GameObject* mid;
    engine::GameObject* leaf;
    TimidCreature* rootInfo;
    FakeCreature* midInfo;
    engine::SphereCollider* collider;
};

TEST(CreatureLookup, TakesTheColliderObjectFirstThenTheNearestAncestor) {
    engine::World world;
    Chain chain(world);
    EXPECT_EQ(FindCreatureInterface<IEnemyInfo>(chain.collider), chain.midInfo) << "nearest ancestor wins";
    EXPECT_EQ(FindCreatureInterface<IEnemyFlee>(chain.collider), chain.rootInfo)
        << "only the root offers IEnemyFlee";
    EXPECT_EQ(FindCreatureInterface<IEnemyRunAttack>(chain.collider), nullptr);

    auto* own = chain.leaf->AddComponent<FakeCreature>();
    EXPECT_EQ(FindCreatureInterface<IEnemyInfo>(chain.collider), own)
        << "the collider's own object comes first";
}

TEST(CreatureLookup, StopsAtTheDepthLimitAndToleratesNothing) {
    engine::World world;
    Chain chain(world);
    // The limit counts steps upward: mid is 1 above leaf and root is 2, so 2 is the smallest limit
    // that reaches IEnemyFlee.
    EXPECT_EQ(FindCreatureInterface<IEnemyFlee>(chain.leaf, 1), nullptr) << "the root is two levels up";
    EXPECT_EQ(FindCreatureInterface<IEnemyFlee>(chain.leaf, 2), chain.rootInfo);
    // The casts say which kind of pointer is meant, which a bare nullptr would leave open.
    EXPECT_EQ(FindCreatureInterface<IEnemyInfo>(static_cast<const engine::Collider*>(nullptr)), nullptr);
    EXPECT_EQ(FindCreatureInterface<IEnemyInfo>(static_cast<const engine::GameObject*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace reef::test
