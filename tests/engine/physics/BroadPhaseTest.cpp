// The broad phase files the colliders of one hierarchy (a creature's root, head and fins) in one
// box placed from the root, and places each collider's shape only when a query reaches it. These
// tests move, turn, scale, re-parent, disable and destroy parts in every order and check each
// query against a brute-force answer over every collider there is.
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/ShapeGeometry.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::RaycastHit;
using engine::Transform;
using physics_test::PhysicsWorld;

// Builds creatures of several colliders and answers ray and ball queries twice: through the
// physics system, and by testing each live collider in turn. The second way builds each shape anew
// from its collider, so it cannot share a stale box or shape with the first.
class BroadPhaseTest : public PhysicsWorld {
protected:
    // A creature: a root sphere, a head sphere, and a torso box and tail capsule under a plain
    // "hitzones" object, as the creature templates have them.
    GameObject* AddCreature(const glm::vec3& at, const std::string& name) {
        GameObject* root = world.CreateGameObject(name);
        root->transform()->SetPosition(at);
        root->AddComponent<engine::SphereCollider>()->SetRadius(0.8f);
        GameObject* head = world.CreateGameObject(name + "/head", root->transform());
        head->transform()->SetLocalPosition({0, 0, 1.2f});
        head->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        GameObject* zones = world.CreateGameObject(name + "/hitzones", root->transform());
        GameObject* torso = world.CreateGameObject(name + "/torso", zones->transform());
        torso->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.6f, 1.5f});
        GameObject* tail = world.CreateGameObject(name + "/tail", zones->transform());
        tail->transform()->SetLocalPosition({0, 0, -1.4f});
        auto* capsule = tail->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.2f);
        capsule->SetHeight(1.0f);
        // Lays the capsule along z. Its height includes the round ends, so the tail spans z from
        // -1.9 to -0.9 in the creature's space and is the part that reaches furthest back.
        capsule->SetDirection(2);
        return root;
    }

    std::vector<Collider*> LiveColliders() {
        std::vector<Collider*> out;
        for (Collider* c : world.FindObjectsOfType<Collider>()) {
            // A disabled collider, or one on an inactive object, must not be found by a query, so
            // it is left out of the expected answer too.
            if (c->isActiveAndEnabled()) {
                out.push_back(c);
            }
        }
        return out;
    }

    // The nearest collider along the ray, by looking at every one.
    bool BruteRay(const glm::vec3& o, const glm::vec3& d, float& distance, Collider*& found) {
        found = nullptr;
        distance = engine::Physics::kInfinity;
        for (Collider* c : LiveColliders()) {
            engine::WorldShape shape;
            c->BuildWorldShape(shape);
            float t = 0.0f;
            glm::vec3 n(0.0f);
            // The best distance so far is also the limit for the next test, so farther shapes drop
            // out. On an equal distance the first collider found stays.
            if (engine::IntersectRay(shape, o, d, distance, t, n) && t < distance) {
                distance = t;
                found = c;
            }
        }
        return found != nullptr;
    }

    size_t BruteOverlap(const glm::vec3& center, float radius) {
        size_t count = 0;
        for (Collider* c : LiveColliders()) {
            engine::WorldShape shape;
            c->BuildWorldShape(shape);
            count += engine::OverlapsSphere(shape, center, radius) ? 1 : 0;
        }
        return count;
    }

    // Rays through the crowd and balls among it, each against the brute-force answer.
    void ExpectQueriesAgree(engine::Random& random, const std::string& where) {
        // Origins lie on a plane at z = -30 and targets in a cube 16 wide around the centre, so
        // the rays cross the crowd at many angles. The direction is normalized to make distances
        // comparable in world units.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 o(random.Range(-20.0f, 20.0f), random.Range(-20.0f, 20.0f), -30.0f);
            const glm::vec3 target(random.Range(-8.0f, 8.0f), random.Range(-8.0f, 8.0f),
                                   random.Range(-8.0f, 8.0f));
            const glm::vec3 d = glm::normalize(target - o);
            float expected = 0.0f;
            Collider* expectedCollider = nullptr;
            const bool any = BruteRay(o, d, expected, expectedCollider);
            RaycastHit hit;
            // A failed ASSERT returns from this helper only; the caller has to look at
            // HasFatalFailure to stop as well.
            ASSERT_EQ(physics.Raycast(o, d, hit), any) << where << " ray " << i;
            if (any) {
                EXPECT_NEAR(hit.distance, expected, 1e-3f) << where << " ray " << i;
                // Shapes that meet the ray at one point (parts placed alike) may be named in any order.
                if (hit.collider.get() != expectedCollider) {
                    ASSERT_NE(hit.collider.get(), nullptr);
                    engine::WorldShape shape;
                    hit.collider->BuildWorldShape(shape);
                    float t = 0.0f;
                    glm::vec3 n(0.0f);
                    // Another collider is accepted only if the ray meets its own shape within 1e-4
                    // of the expected distance, so a truly wrong answer still fails.
                    EXPECT_TRUE(engine::IntersectRay(shape, o, d, engine::Physics::kInfinity, t, n) &&
                                std::abs(t - expected) < 1e-4f)
                        << where << " ray " << i;
                }
            }
            // The nearest hit alone would not show a collider missing behind it, so the number of
            // all shapes crossed is compared as well.
            size_t crossed = 0;
            for (Collider* c : LiveColliders()) {
                engine::WorldShape shape;
                c->BuildWorldShape(shape);
                float t = 0.0f;
                glm::vec3 n(0.0f);
                crossed += engine::IntersectRay(shape, o, d, engine::Physics::kInfinity, t, n) ? 1 : 0;
            }
            EXPECT_EQ(physics.RaycastAll(o, d).size(), crossed) << where << " ray " << i;
            const glm::vec3 c(random.Range(-8.0f, 8.0f), random.Range(-8.0f, 8.0f),
                              random.Range(-8.0f, 8.0f));
            const float r = random.Range(0.5f, 3.0f);
            // Compares counts only, as the order in which overlaps are returned is not fixed here.
            EXPECT_EQ(physics.OverlapSphere(c, r).size(), BruteOverlap(c, r)) << where << " ball " << i;
        }
    }
};

// Applies 400 random changes to a crowd and compares the queries after each one. Most steps run no
// frame before the queries, so a change must be visible to them at once.
TEST_F(BroadPhaseTest, QueriesAgreeWithLookingAtEveryColliderWhateverThePartsDo) {
    // The seed is fixed and drives both the changes and the queries, so a failing step comes back
    // on the next run.
    engine::Random random(11);
    std::vector<GameObject*> creatures;
    for (int i = 0; i < 12; ++i) {
        creatures.push_back(
            AddCreature({random.Range(-6.0f, 6.0f), random.Range(-6.0f, 6.0f), random.Range(-6.0f, 6.0f)},
                        "c" + std::to_string(i)));
    }
    // The rocks hang under one plain object without a collider of its own, a hierarchy that is
    // wide instead of deep.
    GameObject* scenery = world.CreateGameObject("Scenery");
    for (int i = 0; i < 6; ++i) {
        AddBox({random.Range(-8.0f, 8.0f), -7.0f, random.Range(-8.0f, 8.0f)}, {2, 1, 2}, {}, "rock")
            ->transform()
            ->SetParent(scenery->transform());
    }
    // Picks from a list gathered anew at each call, because steps create and destroy objects and a
    // kept list would hold dead pointers. The index relies on the integer Range leaving out its
    // upper bound.
    auto anyPart = [&]() -> Transform* {
        std::vector<Transform*> parts;
        for (GameObject* root : world.rootObjects()) {
            for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
                parts.push_back(t);
            }
        }
        return parts[static_cast<size_t>(random.Range(0, static_cast<int>(parts.size())))];
    };
    for (int step = 0; step < 400; ++step) {
        Transform* t = anyPart();
        // Draws 0 to 9. The values 8 and 9 have no case of their own and run a frame, about one
        // step in five.
        const int op = random.Range(0, 10);
        // Built before the change, because a step may destroy the object whose path is read here.
        const std::string where =
            "step " + std::to_string(step) + " (" + std::to_string(op) + ") on " + t->gameObject()->path();
        switch (op) {
            case 0:  // swims: the root moves and turns
                // Moves the whole hierarchy t belongs to, with no part changing its place relative
                // to the root.
                t->root()->SetPosition(
                    {random.Range(-6.0f, 6.0f), random.Range(-6.0f, 6.0f), random.Range(-6.0f, 6.0f)});
                t->root()->SetEulerAngles({random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), 0});
                break;
            case 1:  // grows, not evenly
                // May hit a root or a part, and uneven scales pile up along a chain of parents.
                t->SetLocalScale(
                    {random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f)});
                break;
            case 2:  // a part moves against its root
                // The opposite of moving the root: the part's place in the hierarchy's box
                // changes, so the box itself may have to grow.
                t->SetLocalPosition(
                    {random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f)});
                t->SetLocalEulerAngles({0, random.Range(0.0f, 360.0f), 0});
                break;
            case 3: {  // a part moves to another creature, to the scenery or to the top
                Transform* other = anyPart();
                // A parent below its own child would close a loop in the hierarchy, so such a pair
                // is passed over.
                if (!other->IsChildOf(t)) {
                    // One move in three goes to the top level, where the part becomes the root of
                    // a hierarchy of its own.
                    t->SetParent(random.Range(0, 3) == 0 ? nullptr : other, random.Range(0, 2) == 0);
                }
                break;
            }
            case 4:
                // Objects without a collider, such as "hitzones", are left alone; the queries
                // still run after the step.
                if (auto* c = t->gameObject()->GetComponent<Collider>()) {
                    c->SetEnabled(!c->enabled());
                }
                break;
            case 5:
                // Switches all colliders below the object too, and picking the same object again
                // brings them back.
                t->gameObject()->SetActive(!t->gameObject()->activeSelf());
                break;
            case 6:
                // Changes the shape without touching a transform, so noticing moves alone is not
                // enough to keep the boxes right. Capsules keep their size.
                if (auto* s = t->gameObject()->GetComponent<engine::SphereCollider>()) {
                    s->SetRadius(random.Range(0.2f, 1.5f));
                } else if (auto* b = t->gameObject()->GetComponent<engine::BoxCollider>()) {
                    b->SetSize(
                        {random.Range(0.2f, 2.0f), random.Range(0.2f, 2.0f), random.Range(0.2f, 2.0f)});
                }
                break;
            case 7: {
                // A part leaves for another creature and its old creature is destroyed at once.
                Transform* root = t->root();
                // A root without children has no part to save, and the draw below needs at least
                // one.
                if (root != scenery->transform() && root->childCount() > 0) {
                    Transform* part = root->GetChild(random.Range(0, root->childCount()));
                    // Must come before the destroy, which would otherwise take the part along with
                    // its parent. No query runs in between, so the part's change of root and the
                    // end of the old root are met together.
                    part->SetParent(nullptr);
                    world.DestroyImmediate(root->gameObject());
                    // Takes the place of the destroyed creature, so the crowd does not thin out
                    // over the steps.
                    AddCreature({random.Range(-6.0f, 6.0f), 0, 0}, "born" + std::to_string(step));
                }
                break;
            }
            default:
                world.RunFrame(0.02);
                break;
        }
        ExpectQueriesAgree(random, where);
        // After a failed ASSERT the later steps would only repeat the same error.
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST_F(BroadPhaseTest, ACreaturePlacedAtNotANumberIsSkippedUntilMendedAndItsPartsComeBack) {
    engine::LogCapture log;
    GameObject* fish = AddCreature({0, 0, 20}, "fish");
    RaycastHit hit;
    // The ray comes from behind. The tail's end at 20 - 1.9 = 18.1 lies before the root sphere at
    // 19.2 and the torso at 19.25, so the tail is hit first.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "fish/tail");
    // The NaN sits in the root, yet it spoils the world position of all the parts below it.
    fish->transform()->SetPosition({0, NAN, 20});
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 20}, 3).empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "not a number"), 4) << "each of its colliders, once";
    // A new position that is still not a number: the colliders stay out of the queries, but
    // nothing is logged a second time.
    fish->transform()->SetPosition({0, NAN, 21});
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "not a number"), 4);
    fish->transform()->SetPosition({0, 0, 10});
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "fish/tail");
    // The tail's centre is 1.4 behind the root and its end 0.5 further: 10 - 1.9 = 8.1. A box kept
    // from before the NaN would give 18.1 or no hit.
    EXPECT_NEAR(hit.distance, 10 - 1.4f - 0.5f, 1e-4f);
}

TEST_F(BroadPhaseTest, ACreatureScaledToNothingAndBackIsFoundAgain) {
    // A root that cannot be turned back (scale 0) is measured afresh at every move.
    GameObject* fish = AddCreature({0, 0, 20}, "fish");
    // At scale 0 the offsets of the parts are lost in world space, as all of them fall on the
    // root's position.
    fish->transform()->SetLocalScale(glm::vec3(0.0f));
    RaycastHit hit;
    // Passes 0.5 above the point the creature has shrunk to, so there is nothing to hit.
    EXPECT_FALSE(physics.Raycast({0, 0.5f, 0}, {0, 0, 1}, hit));
    // The first value comes straight after zero, so the parts' places must be regained from their
    // local transforms. The others check that growth is followed at each further change.
    for (float s : {0.25f, 0.5f, 1.0f, 2.0f}) {
        fish->transform()->SetLocalScale(glm::vec3(s));
        world.RunFrame(0.02);
        ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "scale " << s;
        // Offset and half height both grow with the scale: 0.25 gives 20 - 0.475 = 19.525, and 2
        // gives 20 - 3.8 = 16.2.
        EXPECT_NEAR(hit.distance, 20 - s * (1.4f + 0.5f), 1e-4f) << "scale " << s;
    }
}

}  // namespace
