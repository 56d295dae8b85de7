/*
 * Checks how transforms in a parent tree turn local values into world ones and back, and how the
 * tree itself is edited. The early tests use quarter turns and simple scales, so their expected
 * values can be worked out by hand. The last test drives a random tree and compares the kept world
 * matrices with FromScratch, which multiplies local values up the parents and so cannot share a
 * stale result. Objects are made by a World and held as raw pointers, which are of use only until
 * the object is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Random.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure names the one that is off. The tolerance is needed because a
// quarter turn in floats leaves tiny remainders instead of exact zeros.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerAnglesReadBackInRange) {
    struct Case {
        glm::vec3 in;
        glm::vec3 out;
    };
    // Angles outside one turn are folded into it: 725 is two full turns plus 5, and -5 reads back
    // as 355.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{0, 360, 0}, {0, 0, 0}},     {{45, 725, -5}, {45, 5, 355}},
        {{80, 190, 0}, {80, 190, 0}},
    };
    for (const Case& c : cases) {
        glm::vec3 e = Transform::EulerFromQuat(Transform::QuatFromEuler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // Compare as rotations: 0 and 359.9999 are the same angle.
        glm::quat a = Transform::QuatFromEuler(e);
        glm::quat b = Transform::QuatFromEuler(c.out);
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between the two, so 1e-5 lets through about half
        // a degree.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
}

TEST(TransformTest, YawTurnsForwardTowardsRight) {
    glm::quat q = Transform::QuatFromEuler({0, 90, 0});
    // A yaw of 90 takes z to x, and therefore x to -z; the hand-worked positions in the tests
    // below rest on this.
    ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
    glm::quat pitch = Transform::QuatFromEuler({90, 0, 0});
    ExpectNear(pitch * glm::vec3(0, 0, 1), {0, -1, 0});  // positive pitch looks down
}

TEST(TransformTest, WorldAndLocalFollowParentMoveRotateScale) {
    World world;
    Transform* parent = world.CreateGameObject("p")->transform();
    Transform* child = world.CreateGameObject("c", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    // Scale, then turn, then move: (1,0,0) doubles to (2,0,0), the yaw makes it (0,0,-2), and the
    // parent's position gives (10,0,-2).
    ExpectNear(child->position(), {10, 0, -2});
    child->SetPosition({10, 0, 4});
    // The same steps undone in reverse: (10,0,4) less the parent's position is (0,0,4), turned
    // back it is (-4,0,0), and halved (-2,0,0).
    ExpectNear(child->localPosition(), {-2, 0, 0});
    ExpectNear(child->InverseTransformPoint(child->position()), {0, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
}

TEST(TransformTest, KeptWorldValuesFollowEveryAncestorAndTheirVersionsMove) {
    // World rotation and scale are kept between changes; reading them between moves of any
    // ancestor must never give a stale answer, and a moved ancestor moves its descendants' versions
    // (colliders compare them to know when to re-file themselves).
    World world;
    Transform* root = world.CreateGameObject("root")->transform();
    Transform* mid = world.CreateGameObject("mid", root)->transform();
    Transform* leaf = world.CreateGameObject("leaf", mid)->transform();
    leaf->SetLocalPosition({0, 0, 1});
    ExpectNear(leaf->forward(), {0, 0, 1});

    root->SetEulerAngles({0, 90, 0});
    // Taken after the turn, so only the later scaling of the root can account for a new version.
    uint64_t seen = leaf->version();
    ExpectNear(leaf->forward(), {1, 0, 0});
    root->SetLocalScale({3, 3, 3});  // a second change of the root after the leaf was read
    EXPECT_NE(leaf->version(), seen);
    ExpectNear(leaf->lossyScale(), {3, 3, 3});
    // The local (0,0,1) is tripled by the root's scale and then turned onto x.
    ExpectNear(leaf->position(), {3, 0, 0});

    // Two changes with no read between them, then one read: all of them count.
    seen = leaf->version();
    mid->SetLocalEulerAngles({0, 90, 0});
    root->SetLocalPosition({0, 5, 0});
    // Compared before any placement is read again: the version must move through the changes
    // alone, without a read to bring it up to date.
    EXPECT_NE(leaf->version(), seen);
    // The two yaws of 90 add up to 180, so forward is -z; the offset of 3 points the same way,
    // from the root's new height of 5.
    ExpectNear(leaf->forward(), {0, 0, -1});
    ExpectNear(leaf->position(), {0, 5, -3});

    // Moving to another parent takes that parent's placement.
    Transform* other = world.CreateGameObject("other")->transform();
    other->SetLocalScale({0.5f, 0.5f, 0.5f});
    // False keeps the local values, so the old parents' turns and scale of 3 drop out, and (0,0,1)
    // halves to (0,0,0.5).
    leaf->SetParent(other, false);
    ExpectNear(leaf->lossyScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(leaf->forward(), {0, 0, 1});
    ExpectNear(leaf->position(), {0, 0, 0.5f});
}

TEST(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    World world;
    Transform* parent = world.CreateGameObject("p")->transform();
    parent->SetPosition({5, 0, 0});
    Transform* a = world.CreateGameObject("a")->transform();
    a->SetPosition({1, 2, 3});
    // True keeps the world position by rewriting the local one: 1 - 5 = -4 on x.
    a->SetParent(parent, true);
    ExpectNear(a->position(), {1, 2, 3});
    ExpectNear(a->localPosition(), {-4, 2, 3});

    Transform* b = world.CreateGameObject("b")->transform();
    b->SetPosition({1, 2, 3});
    // False leaves the local position alone, so the object shifts in the world: 5 + 1 = 6 on x.
    b->SetParent(parent, false);
    ExpectNear(b->localPosition(), {1, 2, 3});
    ExpectNear(b->position(), {6, 2, 3});
}

TEST(TransformTest, SiblingOrder) {
    World world;
    Transform* parent = world.CreateGameObject("p")->transform();
    Transform* a = world.CreateGameObject("a", parent)->transform();
    Transform* b = world.CreateGameObject("b", parent)->transform();
    Transform* c = world.CreateGameObject("c", parent)->transform();
    // The order goes from a, b, c to b, c, a; moving c to index 0 below then gives c, b, a.
    a->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(0), b);
    EXPECT_EQ(parent->GetChild(2), a);
    c->SetSiblingIndex(0);
    EXPECT_EQ(c->GetSiblingIndex(), 0);
    EXPECT_EQ(parent->GetChild(1), b);
    // An index past the last child gives null instead of failing.
    EXPECT_EQ(parent->GetChild(5), nullptr);
}

TEST(TransformTest, NoCycles) {
    World world;
    Transform* a = world.CreateGameObject("a")->transform();
    Transform* b = world.CreateGameObject("b", a)->transform();
    // Here b is already below a, so the request is refused and both parent links stay as they
    // were. Without that, a walk up the parents would never end.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST(TransformTest, LookAtPointsForwardAtTarget) {
    World world;
    Transform* t = world.CreateGameObject("eye")->transform();
    t->SetPosition({1, 1, 1});
    t->LookAt({1, 1, 11});
    ExpectNear(t->forward(), {0, 0, 1});
    // The offset to the target is (3,4,0) with length 5, so forward is (0.6, 0.8, 0).
    t->LookAt({4, 5, 1});
    ExpectNear(t->forward(), glm::normalize(glm::vec3(3, 4, 0)));
}

// The world matrix worked out from scratch, walking up the parents.
glm::mat4 FromScratch(const Transform* t) {
    glm::mat4 m(1.0f);
    for (; t != nullptr; t = t->parent()) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), t->localPosition()) *
                          glm::mat4_cast(t->localRotation()) * glm::scale(glm::mat4(1.0f), t->localScale());
        // Each parent multiplies from the left, so a point passes through the child's placement
        // first: for C under P the result is P * C. A null start returns the identity.
        m = local * m;
    }
    return m;
}

TEST(TransformTest, KeptPlacementsAgreeWithAFreshProductThroughMovesReadsAndReparenting) {
    // A moved transform marks only the children read since it last moved; any mix of moves, reads,
    // re-parenting, destroying and making objects must still leave no placement out of date.
    World world;
    // A constant seed, so that the step number in a failure message can be reached again.
    Random random(7);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 24; ++i) {
        // The first four are roots. Later ones hang under an earlier object, which makes chains of
        // varying depth and can't form a loop.
        Transform* parent = i < 4 ? nullptr : objects[static_cast<size_t>(random.Range(0, i))]->transform();
        objects.push_back(world.CreateGameObject("t" + std::to_string(i), parent));
    }
    // Reads the list's size at each call, because steps below shrink, rebuild and extend the list.
    auto pick = [&] {
        return objects[static_cast<size_t>(random.Range(0, static_cast<int>(objects.size())))];
    };
    auto vec = [&](float lo, float hi) {
        return glm::vec3(random.Range(lo, hi), random.Range(lo, hi), random.Range(lo, hi));
    };
    for (int step = 0; step < 3000; ++step) {
        Transform* t = pick()->transform();
        // Draws 0 to 8. With 7 and 8 both falling to the default, about two steps in nine are
        // reads, so changes often pile up between them.
        switch (random.Range(0, 9)) {
            case 0:
                t->SetLocalPosition(vec(-3, 3));
                break;
            case 1:
                t->SetLocalEulerAngles(vec(0, 360));
                break;
            case 2:
                t->SetLocalScale(vec(0.5f, 2));
                break;
            case 3:
                t->SetPosition(vec(-5, 5));
                break;
            case 4: {
                Transform* other = pick()->transform();
                // A quarter of the draws, and a pick of t itself, make t a root. The pick may also
                // lie below t, which must be refused as in NoCycles.
                t->SetParent(other == t || random.Range(0, 4) == 0 ? nullptr : other,
                             random.Range(0, 2) == 0);
                break;
            }
            case 5:
                if (objects.size() > 8) {
                    world.DestroyImmediate(t->gameObject());
                    // Destroying an object takes its descendants along, so the list is rebuilt
                    // from the world's roots; erasing just the one entry would leave dangling
                    // pointers.
                    std::vector<GameObject*> alive;
                    for (GameObject* root : world.rootObjects()) {
                        for (Transform* d : root->GetComponentsInChildren<Transform>(true)) {
                            alive.push_back(d->gameObject());
                        }
                    }
                    objects = alive;
                }
                break;
            case 6:
                objects.push_back(world.CreateGameObject("made", random.Range(0, 2) == 0 ? t : nullptr));
                break;
            default: {
                // Reads, which put the transform (and its ancestors) on their parents' clean lists.
                const glm::mat4 expected = FromScratch(t);
                const glm::mat4& kept = t->localToWorldMatrix();
                for (int c = 0; c < 4; ++c) {
                    for (int r = 0; r < 4; ++r) {
                        // The allowance grows with the value, 0.002 at 0 and 0.022 at 10, since
                        // rounding grows as scales multiply down a chain. The first miss ends the
                        // test.
                        ASSERT_NEAR(kept[c][r], expected[c][r], 2e-3f * (1.0f + std::abs(expected[c][r])))
                            << "step " << step << " " << t->gameObject()->path();
                    }
                }
                break;
            }
        }
    }
    // A last sweep over the survivors, which also catches objects that were moved but not read
    // since. Column 3 of the matrix holds the position.
    for (GameObject* o : objects) {
        const glm::mat4 expected = FromScratch(o->transform());
        ExpectNear(o->transform()->position(), glm::vec3(expected[3]), 2e-3f);
    }
}

}  // namespace
