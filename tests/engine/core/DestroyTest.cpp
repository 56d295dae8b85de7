/*
 * Pins down when destroyed things disappear. World::Destroy only files a request, and the object
 * goes during a later RunFrame, together with its children and components; from then on each Ref
 * to them reads as empty. Tests hold a Ref, not a raw pointer, to whatever they look at after that
 * frame.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using testing_support::kStep;
using testing_support::Recorder;

namespace {

struct Marker : Component {};
class ISpeaker {
public:
    virtual ~ISpeaker() = default;
    virtual int Speak() = 0;
};
// ISpeaker is not derived from Component, so a Ref<ISpeaker> has to notice the end of the object
// through an unrelated base.
struct Speaker : Component, ISpeaker {
    int Speak() override { return 7; }
};

TEST(DestroyTest, HandlesReadEmptyOnlyOnceTheObjectIsGone) {
    World world;
    GameObject* go = world.CreateGameObject("a");
    GameObject* child = world.CreateGameObject("child", go->transform());
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    Ref<Marker> component(go->AddComponent<Marker>());
    Ref<ISpeaker> speaker(child->AddComponent<Speaker>());
    EXPECT_EQ(speaker->Speak(), 7);

    world.Destroy(go);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    EXPECT_TRUE(go->destroyRequested());
    world.RunFrame(kStep);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(component);
    EXPECT_FALSE(speaker);
    EXPECT_EQ(world.Find("a"), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(DestroyTest, DelayedDestroyWaitsScaledTime) {
    World world;
    Ref<GameObject> ref(world.CreateGameObject("a"));
    world.Destroy(ref.get(), 0.1);
    for (int i = 0; i < 4; ++i) {
        world.RunFrame(kStep);
    }
    EXPECT_TRUE(ref);
    world.RunFrame(kStep);  // 5 × 0.02 = 0.1 s
    EXPECT_FALSE(ref);
}

TEST(DestroyTest, RemovingOneComponentLeavesTheObject) {
    World world;
    GameObject* go = world.CreateGameObject("a");
    Ref<Recorder> rec(go->AddComponent<Recorder>());
    // Given a component, Destroy removes that component alone and its object stays.
    world.Destroy(rec.get());
    world.RunFrame(kStep);
    EXPECT_FALSE(rec);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(world.Find("a"), nullptr);
}

TEST(DestroyTest, DestroyTwiceAndDestroyFromOnDestroyAreSafe) {
    struct Chain : Component {
        Ref<GameObject> other;
        void OnDestroy() override {
            if (other) {
                world().Destroy(other.get());
            }
        }
    };
    World world;
    GameObject* a = world.CreateGameObject("a");
    Ref<GameObject> b(world.CreateGameObject("b"));
    // Destroying `a` requests the end of `b` from inside OnDestroy, while destruction is under
    // way. One RunFrame must finish both, and the doubled request for `a` must do no harm.
    a->AddComponent<Chain>()->other = b;
    world.Destroy(a);
    world.Destroy(a);
    world.RunFrame(kStep);
    EXPECT_FALSE(b);
}

TEST(DestroyTest, DestroyingTheWorldCallsOnDestroyOfLiveComponents) {
    // The journal is shared between tests, so entries left by earlier ones are thrown away first.
    testing_support::TakeJournal();
    {
        World world;
        world.CreateGameObject("a")->AddComponent<Recorder>();
    }
    auto journal = testing_support::TakeJournal();
    // Must be an ASSERT, since back() on an empty journal is undefined.
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "r.OnDestroy");
}

}  // namespace
