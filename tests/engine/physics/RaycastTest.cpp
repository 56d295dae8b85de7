/*
 * Checks ray queries against spheres, boxes and capsules: which collider is found, at what
 * distance, and with what point and normal. Tests place shapes at known positions, cast a ray
 * along an axis and compare with distances worked out by hand, mostly the start-to-centre distance
 * less the shape's half size. Later tests change transforms, fields, layers or enabled state
 * between queries, because a query has to reflect the state at that moment. The last two move
 * colliders over several frames to exercise the broad phase, the coarse search that runs before
 * the exact shape test.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsTestWorld.h"

namespace {

using engine::LayerMask;
using engine::RaycastHit;
using physics_test::PhysicsWorld;

// Absolute tolerance in world units. It suits distances of around 10; the long-range tests use a
// wider one, since floats are coarser there.
constexpr float kEps = 1e-4f;

// The shape of a camera's ray: queries take any value with an origin and a direction.
struct ViewRay {
    glm::vec3 origin;
    glm::vec3 direction;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

using RaycastTest = PhysicsWorld;

TEST_F(RaycastTest, ClosestOfSeveralWithPointNormalAndDistance) {
    // Made far to near, so the closest is neither the first nor the last registered.
    AddSphere({0, 0, 30}, 1, "far");
    AddSphere({0, 0, 10}, 2, "near");
    AddSphere({0, 0, 20}, 1, "middle");
    // Its centre is 5 to the side of the ray and its radius is 1, so it must be missing from the
    // list of hits below.
    AddSphere({5, 0, 5}, 1, "beside");

    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 1000));
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->name(), "near");
    // With no rigid body above the collider, the hit reports the collider's own transform. With
    // one, it reports the body's.
    EXPECT_EQ(hit.transform.get(), hit.collider->transform());
    EXPECT_FALSE(hit.rigidbody);
    // Centre at 10 less radius 2.
    EXPECT_NEAR(hit.distance, 8.0f, kEps);
    ExpectNear(hit.point, {0, 0, 8});
    ExpectNear(hit.normal, {0, 0, -1});

    // Direction of any length: the distance stays in world units.
    RaycastHit scaled;
    ASSERT_TRUE(physics.Raycast(ViewRay{{0, 0, 0}, {0, 0, 0.001f}}, scaled, 1000));
    EXPECT_NEAR(scaled.distance, 8.0f, kEps);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 250}, scaled));
    EXPECT_NEAR(scaled.distance, 8.0f, kEps);

    std::vector<RaycastHit> all = physics.RaycastAll(ViewRay{{0, 0, 0}, {0, 0, 3}}, 1000);
    ASSERT_EQ(all.size(), 3u);
    // Hits come sorted by distance, not in the order the spheres were made, which was far, near,
    // middle.
    EXPECT_EQ(all[0].collider->name(), "near");
    EXPECT_EQ(all[1].collider->name(), "middle");
    EXPECT_EQ(all[2].collider->name(), "far");
    EXPECT_NEAR(all[1].distance, 19.0f, kEps);
    EXPECT_NEAR(all[2].distance, 29.0f, kEps);
}

TEST_F(RaycastTest, MaxDistanceEndsTheRay) {
    AddSphere({0, 0, 10}, 2);
    struct Case {
        float maxDistance;
        bool hits;
    };
    // The surface is 8 away and the limit is inclusive, so 8.0 hits while 7.9 stops short. Zero,
    // negative and NaN limits find nothing, and infinity is a valid limit. The single and the list
    // query have to agree on each case.
    for (Case c :
         {Case{7.9f, false}, Case{8.0f, true}, Case{1000, true}, Case{engine::Physics::kInfinity, true},
          Case{0, false}, Case{-5, false}, Case{NAN, false}}) {
        SCOPED_TRACE(c.maxDistance);
        EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance), c.hits);
        EXPECT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, c.maxDistance).size(), c.hits ? 1u : 0u);
    }
}

TEST_F(RaycastTest, NoHitLeavesAnEmptyRecordAndBadRaysFindNothing) {
    AddSphere({0, 0, 10}, 2);
    RaycastHit hit;
    // This hit fills the record first, so the miss that follows shows that a failed query clears
    // it and leaves no old collider behind.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.distance, 0.0f);

    // None of these can be scaled to unit length: zero has no direction, and the others are not
    // finite.
    for (glm::vec3 direction : {glm::vec3(0), glm::vec3(NAN, 0, 1), glm::vec3(INFINITY, 0, 0)}) {
        EXPECT_FALSE(physics.Raycast({0, 0, 0}, direction, hit));
    }
    EXPECT_FALSE(physics.Raycast({NAN, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(RaycastTest, LayerMaskChoosesWhatTheRaySees) {
    engine::LayerMask::SetLayerName(8, "fish");
    engine::SphereCollider* front = AddSphere({0, 0, 5}, 1, "front");
    AddSphere({0, 0, 10}, 1, "back");
    struct Case {
        const char* what;
        int frontLayer;
        int mask;
        const char* expected;
    };
    // The name has to be set before this lookup, because an unknown name adds no bit and would
    // give an empty mask.
    const int fish = LayerMask::GetMask("fish");
    for (Case c : {
             Case{"default layers see Default", 0, LayerMask::kDefaultRaycastLayers, "front"},
             Case{"Ignore Raycast is skipped by default", LayerMask::kIgnoreRaycastLayer,
                  LayerMask::kDefaultRaycastLayers, "back"},
             Case{"all layers include Ignore Raycast", LayerMask::kIgnoreRaycastLayer, LayerMask::kAllLayers,
                  "front"},
             Case{"a layer outside the mask", 8, LayerMask::GetMask("Default"), "back"},
             Case{"only the fish layer", 8, fish, "front"},
             Case{"the unknown-name lookup used as a mask sees all", 8, LayerMask::NameToLayer("layername"),
                  "front"},
             Case{"an empty mask sees nothing", 0, 0, nullptr},
         }) {
        SCOPED_TRACE(c.what);
        // The same sphere changes layer between queries, so its registered collider has to be
        // matched by its current layer, not the one it was created with.
        front->gameObject()->SetLayer(c.frontLayer);
        RaycastHit hit;
        bool found = physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask);
        if (c.expected == nullptr) {
            EXPECT_FALSE(found);
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(hit.collider->name(), c.expected);
        }
    }
}

TEST_F(RaycastTest, DisabledColliderAndInactiveObjectAreNotSeen) {
    engine::SphereCollider* front = AddSphere({0, 0, 5}, 1, "front");
    AddSphere({0, 0, 10}, 1, "back");
    engine::GameObject* holder = world.CreateGameObject("holder");
    // Stands in front of the other two, so switching colliders off one at a time uncovers the next
    // along the ray.
    AddSphere({0, 0, 2}, 0.5f, "child", holder->transform());

    auto firstHit = [&] {
        RaycastHit hit;
        return physics.Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.collider->name() : std::string("nothing");
    };
    EXPECT_EQ(firstHit(), "child");
    holder->SetActive(false);
    EXPECT_EQ(firstHit(), "front");
    front->SetEnabled(false);
    EXPECT_EQ(firstHit(), "back");
    // The object is switched off before its collider is switched back on. Enabling a collider on
    // an inactive object must not make it visible; it is seen again only once both are on.
    front->gameObject()->SetActive(false);
    front->SetEnabled(true);
    EXPECT_EQ(firstHit(), "back");
    front->gameObject()->SetActive(true);
    EXPECT_EQ(firstHit(), "front");
    holder->SetActive(true);
    EXPECT_EQ(firstHit(), "child");
}

TEST_F(RaycastTest, DestroyedColliderLeavesAtFrameEndAndOldHitsReadEmpty) {
    engine::SphereCollider* front = AddSphere({0, 0, 5}, 1, "front");
    AddSphere({0, 0, 10}, 1, "back");
    RaycastHit kept;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, kept));
    world.Destroy(front->gameObject());
    world.RunFrame(0.02);
    // The references in a hit notice that their target is gone and read as empty, so a record kept
    // across frames does not dangle.
    EXPECT_FALSE(kept.collider);
    EXPECT_FALSE(kept.transform);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "back");
    EXPECT_EQ(physics.colliderCount(), 1u);

    // Removing only the component works the same way.
    world.Destroy(hit.collider.get());
    // Destroy only marks its target; the collider leaves the physics service when the frame runs.
    // Here the object itself remains and only its collider goes.
    world.RunFrame(0.02);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(physics.colliderCount(), 0u);
}

TEST_F(RaycastTest, MovedAndScaledParentIsSeenWithinTheSameFrame) {
    engine::GameObject* parent = world.CreateGameObject("parent");
    AddSphere({0, 0, 1}, 0.5f, "child", parent->transform());
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, -10}, {0, 0, 1}, hit));
    // The sphere's near side is at z = 0.5, which is 10.5 from the start at z = -10.
    EXPECT_NEAR(hit.distance, 10.5f, kEps);

    // No frame runs between the move and the query.
    parent->transform()->SetPosition({3, 0, 0});
    EXPECT_FALSE(physics.Raycast({0, 0, -10}, {0, 0, 1}));
    ASSERT_TRUE(physics.Raycast({3, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10.5f, kEps);

    // Scale 2 doubles the child's offset and its radius: the surface is at z = 2 - 1.
    parent->transform()->SetLocalScale({2, 2, 2});
    ASSERT_TRUE(physics.Raycast({3, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 11.0f, kEps);
    ExpectNear(hit.point, {3, 0, 1});

    // Non-uniform scale: a sphere takes the largest factor.
    parent->transform()->SetLocalScale({1, 1, 4});
    ASSERT_TRUE(physics.Raycast({3, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 12.0f, kEps);  // centre at z = 4, radius 2

    // Turning the parent swings the child round: its offset now points along +x.
    parent->transform()->SetLocalScale({1, 1, 1});
    parent->transform()->SetEulerAngles({0, 90, 0});
    // The offset of 1 along z becomes 1 along x, added to the parent's x = 3. The sphere is back
    // to radius 0.5 at z = 0, hence 9.5.
    ASSERT_TRUE(physics.Raycast({4, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kEps);
}

TEST_F(RaycastTest, ShapeFieldChangesAreSeenAtOnce) {
    engine::SphereCollider* s = AddSphere({0, 0, 10}, 1);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.0f, kEps);
    s->SetRadius(3);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, kEps);
    // The centre is an offset in the object's own space: 10 - 2 puts it at z = 8, and radius 3
    // brings the surface to z = 5.
    s->SetCenter({0, 0, -2});
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, kEps);
}

TEST_F(RaycastTest, RayFromInsideAColliderSeesPastIt) {
    AddSphere({0, 0, 0}, 5, "around");
    AddSphere({0, 0, 20}, 1, "ahead");
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "ahead");
    // The list query also leaves out the sphere the ray starts in; it does not report that
    // sphere's far side as a hit.
    ASSERT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
    // From outside the big one, it is hit first.
    ASSERT_TRUE(physics.Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "around");
}

TEST_F(RaycastTest, TriggersCanBeLeftOut) {
    AddSphere({0, 0, 5}, 1, "trigger")->isTrigger = true;
    AddSphere({0, 0, 10}, 1, "solid");
    RaycastHit hit;
    // Triggers count as hits unless the caller asks to ignore them.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "trigger");
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::kDefaultRaycastLayers,
                                engine::QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->name(), "solid");
}

TEST_F(RaycastTest, BoxAndCapsuleFollowTheirOrientation) {
    struct Case {
        const char* what;
        glm::vec3 origin;
        glm::vec3 direction;
        bool hits;
        float distance;
        glm::vec3 normal;
    };
    // Box 4 x 1 x 1 turned 90 degrees about y: its long side now lies along z.
    AddBox({0, 0, 0}, {4, 1, 1}, {0, 90, 0});
    for (Case c : {
             Case{"long side faces z", {0, 0, -10}, {0, 0, 1}, true, 8.0f, {0, 0, -1}},
             Case{"narrow across x", {-10, 0, 0}, {1, 0, 0}, true, 9.5f, {-1, 0, 0}},
             Case{"beyond the narrow side", {-10, 0, 1.5f}, {1, 0, 0}, true, 9.5f, {-1, 0, 0}},
             Case{"past the end", {-10, 0, 2.5f}, {1, 0, 0}, false, 0, {}},
             Case{"from above", {0, 10, 1}, {0, -1, 0}, true, 9.5f, {0, 1, 0}},
         }) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_EQ(physics.Raycast(c.origin, c.direction, hit), c.hits);
        if (c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, kEps);
            ExpectNear(hit.normal, c.normal);
        }
    }
}

TEST_F(RaycastTest, CapsuleSidesAndEndsAlongEachAxis) {
    struct Case {
        int direction;
        glm::vec3 euler;
        glm::vec3 origin;
        glm::vec3 rayDirection;
        bool hits;
        float distance;
    };
    // Radius 0.5, height 4: cap centres 1.5 from the middle along the capsule's axis.
    for (Case c : {
             // The round-end cases pass 1.9 from the middle, 0.4 beyond the cap's centre. The cap
             // is sqrt(0.25 - 0.16) = 0.3 deep there, so the ray travels 10 - 0.3 = 9.7. At 2.1 it
             // clears the tip, which is at 2.
             Case{1, {}, {0, 10, 0}, {0, -1, 0}, true, 8.0f},          // end on
             Case{1, {}, {-10, 1.5f, 0}, {1, 0, 0}, true, 9.5f},       // side at the cap's centre
             Case{1, {}, {-10, 1.9f, 0}, {1, 0, 0}, true, 9.7f},       // round end: 10 - sqrt(0.25 - 0.16)
             Case{1, {}, {-10, 2.1f, 0}, {1, 0, 0}, false, 0},         // above it
             Case{0, {}, {10, 0, 0}, {-1, 0, 0}, true, 8.0f},          // x capsule, end on
             Case{0, {}, {0, 10, 1.9f}, {0, -1, 0}, false, 0},         // x capsule is thin across z
             Case{2, {}, {0, 0, -10}, {0, 0, 1}, true, 8.0f},          // z capsule, end on
             Case{2, {}, {0, -10, 1.9f}, {0, 1, 0}, true, 9.7f},       // z capsule, round end
             Case{1, {0, 0, 90}, {10, 0, 0}, {-1, 0, 0}, true, 8.0f},  // y capsule rolled onto x
             Case{1, {0, 0, 90}, {0, 10, 0}, {0, -1, 0}, true, 9.5f},  // ... now thin along y
             Case{2, {0, 90, 0}, {10, 0, 0}, {-1, 0, 0}, true, 8.0f},  // z capsule turned onto x
         }) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " ray from " << c.origin.x << ","
                                        << c.origin.y << "," << c.origin.z);
        engine::CapsuleCollider* capsule = AddCapsule({0, 0, 0}, 0.5f, 4, c.direction, c.euler);
        RaycastHit hit;
        ASSERT_EQ(physics.Raycast(c.origin, c.rayDirection, hit), c.hits);
        if (c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, kEps);
            // The normal points from the capsule's core line out through the hit point.
            EXPECT_NEAR(glm::length(hit.normal), 1.0f, kEps);
            // A negative dot product means the normal faces back towards the ray's start, as it
            // must for a hit from outside.
            EXPECT_LT(glm::dot(hit.normal, c.rayDirection), 0.0f);
        }
        // Removes the capsule at once. A deferred destroy would need a frame to run, and the next
        // case would meet this capsule as well as its own.
        world.DestroyImmediate(capsule->gameObject());
    }
}

TEST_F(RaycastTest, StaysPreciseAtTheAimRange) {
    AddSphere({0.3f, 0.2f, 990}, 1, "far");
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 1000));
    // The ray passes the centre at a squared offset of 0.3² + 0.2² = 0.13, so it enters
    // sqrt(0.87), about 0.933, before z = 990. Neighbouring floats here are about 0.00006 apart,
    // hence the wider tolerance.
    EXPECT_NEAR(hit.distance, 990.0f - std::sqrt(1.0f - 0.13f), 1e-3f);
    // Just grazing past its edge misses.
    EXPECT_FALSE(physics.Raycast({0, 1.21f, 0}, {0, 0, 1}, 1000));
}

TEST_F(RaycastTest, HitOnABodyNamesTheBodyAndItsTransform) {
    engine::GameObject* fish = world.CreateGameObject("fish");
    fish->transform()->SetPosition({0, 0, 10});
    engine::SphereCollider* head = AddSphere({0, 0, -1}, 0.5f, "head", fish->transform());
    // The body is added after the head's collider already exists, so the collider has to find a
    // body that arrives later, and on a parent object.
    auto* body = fish->AddComponent<engine::Rigidbody>();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), head);
    EXPECT_EQ(hit.rigidbody.get(), body);
    EXPECT_EQ(hit.transform.get(), fish->transform());
    EXPECT_EQ(head->attachedRigidbody(), body);
}

TEST_F(RaycastTest, BoundsFollowTheShape) {
    engine::BoxCollider* box = AddBox({1, 2, 3}, {2, 4, 6}, {0, 90, 0});
    engine::Aabb b = box->bounds();
    ExpectNear(b.center(), {1, 2, 3});
    // A quarter turn about y swaps the x and z extents, so (2, 4, 6) becomes (6, 4, 2).
    ExpectNear(b.size(), {6, 4, 2});
    engine::CapsuleCollider* capsule = AddCapsule({0, 0, 0}, 0.5f, 4, 0);
    ExpectNear(capsule->bounds().size(), {4, 1, 1});
    engine::SphereCollider* sphere = AddSphere({0, 0, 0}, 1);
    sphere->transform()->SetLocalScale({1, 3, 1});
    // A sphere stays round under uneven scale and takes the largest factor: radius 1 times 3 gives
    // a diameter of 6 on each axis.
    ExpectNear(sphere->bounds().size(), {6, 6, 6});
}

TEST_F(RaycastTest, BadSizesAreReportedOnceAndActAsZero) {
    engine::LogCapture log;
    engine::SphereCollider* s = AddSphere({0, 0, 10}, -2, "broken");
    AddSphere({0, 0, 20}, 1, "fine");
    RaycastHit hit;
    // With its radius treated as zero, the broken sphere is not hit even though the ray goes
    // straight through its centre.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "fine");
    s->transform()->SetPosition({0, 0, 11});
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
    // The move and second query above must not log the same bad radius again.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'broken'"), 1);
    EXPECT_TRUE(log.Contains("radius -2"));

    // A placement that is not a number keeps the collider out of every query until it is mended.
    s->SetRadius(1);
    s->transform()->SetPosition({NAN, 0, 10});
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "fine");
    // The other sphere is at z = 20, well outside this ball, so an empty result shows the
    // misplaced one is skipped by overlaps too.
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 10}, 3).empty());
    // One error, although both a ray and an overlap ran while the position was bad.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "not a number"), 1);
    s->transform()->SetPosition({0, 0, 10});
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // A valid position brings the collider back with no need to re-enable it, and at z = 10 it is
    // again nearer than "fine".
    EXPECT_EQ(hit.collider->name(), "broken");
}

TEST_F(RaycastTest, SmallMovesAreSeenExactlyThoughTheBroadPhaseKeepsSlack) {
    // The broad phase holds a box a little larger than each shape so small moves need not re-file
    // it; what a ray hits is still decided by the shape where it is now.
    engine::SphereCollider* s = AddSphere({0, 0, 20}, 1, "swimmer");
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0.9f, 0, 0}, {0, 0, 1}, hit));
    for (int frame = 1; frame <= 4; ++frame) {
        s->transform()->SetPosition({0.15f * static_cast<float>(frame), 0, 20});
        world.RunFrame(0.02);
        const float x = 0.15f * static_cast<float>(frame);
        // Probes just inside the leading edge, 0.95 from the current centre with radius 1. A shape
        // left at its earlier position would fail this.
        EXPECT_TRUE(physics.Raycast({x + 0.95f, 0, 0}, {0, 0, 1}, hit)) << "frame " << frame;
        EXPECT_FALSE(physics.Raycast({x - 1.05f, 0, 0}, {0, 0, 1}, hit))
            << "frame " << frame << ": where the sphere was, inside the slack, is empty";
        // The ball's centre is 0.2 from the surface, within its radius of 0.25. On the other side
        // the gap is 0.3, so that ball must find nothing.
        EXPECT_TRUE(physics.OverlapSphere({x + 1.2f, 0, 20}, 0.25f).size() == 1) << "frame " << frame;
        EXPECT_TRUE(physics.OverlapSphere({x - 1.3f, 0, 20}, 0.25f).empty()) << "frame " << frame;
    }
}

TEST_F(RaycastTest, ManyMovingCollidersStayFindable) {
    // Churn the broad phase: move, disable and re-enable; every query must agree with a brute-force answer.
    std::vector<engine::SphereCollider*> spheres;
    for (int i = 0; i < 60; ++i) {
        // Ten columns and six rows, 3 apart with radius 1. The spheres move only along z, so they
        // never share a line and each ray below can meet just one of them.
        spheres.push_back(AddSphere({i % 10 * 3.0f, i / 10 * 3.0f, 20}, 1, "s" + std::to_string(i)));
    }
    for (int frame = 0; frame < 30; ++frame) {
        for (int i = 0; i < 60; ++i) {
            auto* t = spheres[static_cast<size_t>(i)]->transform();
            // The step depends on i % 7 and runs from -1.5 to 1.5 a frame, with some spheres
            // standing still. Disabled ones are moved as well, so they have to come back at their
            // new place.
            t->SetPosition(t->position() + glm::vec3(0, 0, (i % 7 - 3) * 0.5f));
            // Each sphere flips its enabled state once every 11 frames, and different spheres flip
            // on different frames.
            if ((i + frame) % 11 == 0) {
                spheres[static_cast<size_t>(i)]->SetEnabled(!spheres[static_cast<size_t>(i)]->enabled());
            }
        }
        world.RunFrame(0.02);
        for (int i = 0; i < 60; i += 7) {
            engine::SphereCollider* s = spheres[static_cast<size_t>(i)];
            glm::vec3 p = s->transform()->position();
            RaycastHit hit;
            // Starts at z = -100, behind any place a sphere can reach: 30 steps of -1.5 from z =
            // 20 end at -25.
            bool found = physics.Raycast({p.x, p.y, -100}, {0, 0, 1}, hit, 1000);
            // The expected answer comes straight from the sphere's own state: it is alone on its
            // line, so the ray hits exactly when it is enabled.
            ASSERT_EQ(found, s->enabled()) << "frame " << frame << " sphere " << i;
            if (found) {
                EXPECT_EQ(hit.collider.get(), s);
                EXPECT_NEAR(hit.distance, p.z + 100 - 1, 1e-3f);
            }
        }
    }
}

}  // namespace
