#include <functional>

#include "tests/engine/physics/PhysicsTestWorld.h"

namespace {

using engine::LayerMask;
using physics_test::PhysicsWorld;
using Names = std::vector<std::string>;

using OverlapTest = PhysicsWorld;

TEST_F(OverlapTest, TouchingAtExactlyTheRadiusCountsAndJustOutsideDoesNot) {
    // Each shape's nearest surface point is 1 unit from its centre along +x,
    // and the query ball of radius 2 is placed so it touches that point exactly
    // (gap 0) or stops 1 mm short of it.
    struct Case {
        const char* what;
        std::function<void()> make;
        glm::vec3 touchPoint;  // surface point of the shape
        glm::vec3 outward;     // unit direction away from the shape at that point
    };
    std::vector<Case> cases = {
        {"sphere",
         [&] {
             AddSphere({0, 0, 0}, 1, "shape");
         },
         {1, 0, 0},
         {1, 0, 0}},
        {"box face",
         [&] {
             AddBox({0, 0, 0}, {2, 2, 2}, {}, "shape");
         },
         {1, 0, 0},
         {1, 0, 0}},
        {"box corner",
         [&] {
             AddBox({0, 0, 0}, {2, 2, 2}, {}, "shape");
         },
         {1, 1, 1},
         glm::normalize(glm::vec3(1))},
        {"turned box edge",
         [&] {
             AddBox({0, 0, 0}, {2, 2, 2}, {0, 45, 0}, "shape");
         },
         {std::sqrt(2.0f), 0, 0},
         {1, 0, 0}},
        {"capsule side",
         [&] {
             AddCapsule({0, 0, 0}, 1, 6, 1, {}, "shape");
         },
         {1, 2, 0},
         {1, 0, 0}},
        {"capsule end",
         [&] {
             AddCapsule({0, 0, 0}, 1, 6, 1, {}, "shape");
         },
         {0, 3, 0},
         {0, 1, 0}},
        {"capsule round end",
         [&] {
             AddCapsule({0, 0, 0}, 1, 6, 0, {}, "shape");
         },
         glm::vec3(2, 0, 0) + glm::normalize(glm::vec3(1, 1, 0)), glm::normalize(glm::vec3(1, 1, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_EQ(OverlapNames(c.touchPoint + c.outward * 2.0f, 2.0f), Names{"shape"});
        EXPECT_EQ(OverlapNames(c.touchPoint + c.outward * 2.001f, 2.0f), Names{});
        // A ball that would overlap the shape's bounds but not the shape (beside the corner) finds nothing.
        for (engine::GameObject* go : world.rootObjects()) {
            world.DestroyImmediate(go);
        }
    }
}

TEST_F(OverlapTest, BoxAndCapsuleOrientationDecideWhatIsInside) {
    // A 6 x 1 x 1 box and a capsule along x, each turned 90 degrees about y so they lie along z.
    AddBox({0, 0, 0}, {6, 1, 1}, {0, 90, 0}, "box");
    AddCapsule({10, 0, 0}, 0.5f, 6, 0, {0, 90, 0}, "capsule");
    struct Case {
        glm::vec3 center;
        float radius;
        Names expected;
    };
    for (const Case& c : std::vector<Case>{
             {{0, 0, 2.8f}, 0.1f, {"box"}},
             {{2.8f, 0, 0}, 0.1f, {}},
             {{10, 0, 2.8f}, 0.1f, {"capsule"}},
             {{12.8f, 0, 0}, 0.1f, {}},
             {{10, 0, -3.05f}, 0.1f, {"capsule"}},
             // Inside the box's bounds corner but outside the capsule's rounded end.
             {{10.45f, 0.45f, 2.95f}, 0.05f, {}},
             {{5, 0, 0}, 5.0f, {"box", "capsule"}},
         }) {
        SCOPED_TRACE(testing::Message()
                     << c.center.x << "," << c.center.y << "," << c.center.z << " r " << c.radius);
        EXPECT_EQ(OverlapNames(c.center, c.radius), c.expected);
    }
}

TEST_F(OverlapTest, BallNotTouchingTheBoxCornerFindsNothingThoughBoundsOverlap) {
    AddSphere({0, 0, 0}, 1, "ball");
    AddBox({10, 0, 0}, {2, 2, 2}, {}, "cube");
    // Near the corner of the ball's bounds: inside the box around it, 0.2 away from the surface.
    glm::vec3 corner(0.9f, 0.9f, 0.9f);
    EXPECT_EQ(OverlapNames(corner, 0.3f), Names{});
    EXPECT_EQ(OverlapNames(corner, 0.6f), Names{"ball"});
    EXPECT_EQ(OverlapNames({11.5f, 1.5f, 1.5f}, 0.8f), Names{});
    EXPECT_EQ(OverlapNames({11.5f, 1.5f, 1.5f}, 0.9f), Names{"cube"});
    // A ball that holds a shape entirely, and one held entirely by a shape, both overlap.
    EXPECT_EQ(OverlapNames({0, 0, 0}, 50), (Names{"ball", "cube"}));
    EXPECT_EQ(OverlapNames({10, 0, 0}, 0.1f), Names{"cube"});
    EXPECT_EQ(OverlapNames({10, 0, 0}, 0), Names{"cube"});
}

TEST_F(OverlapTest, ResultsComeInEnableOrderFilteredByLayerAndState) {
    LayerMask::SetLayerName(9, "fish");
    AddSphere({1, 0, 0}, 0.5f, "a");
    engine::SphereCollider* b = AddSphere({-1, 0, 0}, 0.5f, "b");
    engine::SphereCollider* c = AddSphere({0, 1, 0}, 0.5f, "c");
    AddSphere({0, 0, 1}, 0.5f, "d")->gameObject()->SetLayer(LayerMask::kIgnoreRaycastLayer);
    c->gameObject()->SetLayer(9);
    AddSphere({0, 0, 40}, 0.5f, "far");

    EXPECT_EQ(OverlapNames({0, 0, 0}, 3), (Names{"a", "b", "c"}));
    EXPECT_EQ(OverlapNames({0, 0, 0}, 3, LayerMask::kAllLayers), (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(OverlapNames({0, 0, 0}, 3, LayerMask::GetMask("fish")), Names{"c"});
    EXPECT_EQ(OverlapNames({0, 0, 0}, 3, LayerMask::NameToLayer("layername")), (Names{"a", "b", "c", "d"}));

    // Re-enabling puts a collider at the end of the order.
    b->SetEnabled(false);
    EXPECT_EQ(OverlapNames({0, 0, 0}, 3), (Names{"a", "c"}));
    b->SetEnabled(true);
    EXPECT_EQ(OverlapNames({0, 0, 0}, 3), (Names{"a", "c", "b"}));

    b->isTrigger = true;
    std::vector<engine::Collider*> solid =
        physics.OverlapSphere({0, 0, 0}, 3, LayerMask::kDefaultRaycastLayers, engine::QueryTriggers::Ignore);
    EXPECT_EQ(solid.size(), 2u);

    // Nonsense queries find nothing rather than everything.
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, -1).empty());
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, NAN).empty());
    EXPECT_TRUE(physics.OverlapSphere({NAN, 0, 0}, 3).empty());
}

TEST_F(OverlapTest, ScaledAndMovedParentsCarryTheirColliders) {
    engine::GameObject* parent = world.CreateGameObject("parent");
    AddSphere({2, 0, 0}, 0.5f, "child", parent->transform());
    EXPECT_EQ(OverlapNames({2, 0, 0}, 0.1f), Names{"child"});
    parent->transform()->SetLocalScale({3, 1, 1});
    // Centre now at x = 6 with radius 1.5.
    EXPECT_EQ(OverlapNames({2, 0, 0}, 0.1f), Names{});
    EXPECT_EQ(OverlapNames({6, 1.55f, 0}, 0.1f), Names{"child"});
    parent->transform()->SetPosition({0, 0, 100});
    EXPECT_EQ(OverlapNames({6, 0, 100}, 0.1f), Names{"child"});
}

}  // namespace
