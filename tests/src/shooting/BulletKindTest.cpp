// The special bullets (capture, blast, bait) and the bullet camera's staging.

#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "src/shooting/BulletCameraController.h"
#include "src/shooting/Bullet_bait.h"
#include "src/shooting/Bullet_blast.h"
#include "src/shooting/Bullet_capture.h"
#include "src/shooting/NotTouch.h"
#include "src/shooting/Parabola.h"
#include "tests/src/shooting/BulletFixture.h"

namespace reef::test {
namespace {

bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 0.9999f;
}

TEST_F(BulletTest, CaptureKillsWhateverTheHitPointsAndFillsTheBowl) {
    // A weak shot leaves the creature alive until the capture kills it; a strong
    // one (a sniper's on a small fish) kills it with its own damage first: both catch it.
    BirdBase* corpse = nullptr;
    for (int power : {1, 100000}) {
        SCOPED_TRACE(power);
        // Both records are emptied each round, so the counts of 1 below belong to this fish alone.
        bowl.captured.clear();
        battle->scores.clear();
        BirdBase* fish = Spawn(kLionfish);
        Frames(2);
        fish->gameObject()->SetTag("Bird");
        BulletScript* bullet = Take();
        Arm<Bullet_capture>(bullet);
        FireWithPower(bullet, Body(fish), power);
        ASSERT_EQ(bowl.captured.size(), 1u);
        EXPECT_EQ(bowl.captured[0], std::make_pair(kLionfish, true));
        EXPECT_EQ(fish->state(), AnimalState::die);
        // One score even for the strong shot, where the damage and the capture could each account
        // for the death.
        EXPECT_EQ(battle->scores.size(), 1u);
        // Keeps the fish of the last round, the one killed by power 100000, for the second capture
        // below.
        corpse = fish;
    }

    // Its corpse keeps its colliders while it sinks: a second capture spends the
    // bullet and catches nothing.
    BulletScript* again = Take();
    Arm<Bullet_capture>(again);
    FireWithPower(again, Body(corpse), 1);
    // Not cleared since the last round, so another catch would make this 2.
    EXPECT_EQ(bowl.captured.size(), 1u);
    EXPECT_EQ(battle->scores.size(), 1u);
}

TEST_F(BulletTest, BlastHitsEveryShootableColliderInRangeOnce) {
    // A creature with three forwarding hit zones (each two levels below it) near the point of impact.
    engine::GameObject* go = world->CreateGameObject("shark");
    // Stays inactive until the zones and their forwarding components are all in place.
    go->SetActive(false);
    go->transform()->SetPosition({0.0f, 0.0f, 20.0f});
    auto* shark = go->AddComponent<Target>();
    engine::Collider* firstZone = nullptr;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* bone = world->CreateGameObject("bone", go->transform());
        engine::GameObject* zone = world->CreateGameObject("zone", bone->transform());
        zone->SetTag("Bird");
        // The zones sit at x = -1, 0 and 1. The shot strikes the first, so the farthest centre is
        // 2 away, within the influence length of 3 that Fire uses by default, while the bystander,
        // 10 higher, is out of reach.
        zone->transform()->SetLocalPosition({static_cast<float>(i) - 1.0f, 0.0f, 0.0f});
        auto* collider = zone->AddComponent<engine::SphereCollider>();
        collider->SetRadius(0.3f);
        zone->AddComponent<ShootingBase_getparent>();
        firstZone = firstZone != nullptr ? firstZone : collider;
    }
    go->SetActive(true);
    Target* bystander = MakeTarget({0.0f, 10.0f, 20.0f});

    BulletScript* bullet = Take({0.0f, 0.0f, -10.0f});
    auto* blast = Arm<Bullet_blast>(bullet);
    Fire(bullet, firstZone);
    // The blast takes its strength from the weapon's row (25), apart from the bullet's own power
    // (14).
    EXPECT_EQ(blast->power, kWeaponPower);

    // One direct hit and three from the blast, since the zone that was struck is caught by the
    // blast as well. The direct hit comes first, with hitother set.
    ASSERT_EQ(shark->hits.size(), 4u);
    EXPECT_EQ(shark->hits[0].power, kPower);
    EXPECT_TRUE(shark->hits[0].hitother);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(shark->hits[i].power, kWeaponPower);
        EXPECT_FALSE(shark->hits[i].hitother);
    }
    EXPECT_TRUE(bystander->hits.empty());
    // The effect plays where the blast went off.
    auto* effect = blast->TouchParticle.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform()->position(), firstZone->transform()->position());
}

TEST_F(BulletTest, BaitMissFliesTwoRealSecondsThenDropsALure) {
    BulletScript* bullet = Take({0.0f, 0.0f, 0.0f});
    Arm<Bullet_bait>(bullet);
    Fire(bullet, nullptr);
    EXPECT_EQ(Scale(), BulletScript::kBulletTimeScale);
    // Firing moves the bullet 3 units forward at once, before a frame has run.
    EXPECT_EQ(bullet->transform()->position().z, 3.0f);

    // At 1.9 s of real time the bullet is still flying; the 7 frames after that bring it to 2.04
    // s. The flight is therefore not stretched by the slowed game time.
    Frames(95);
    EXPECT_TRUE(Lures().empty());
    EXPECT_TRUE(bullet->gameObject()->activeSelf());
    Frames(7);
    ASSERT_EQ(Lures().size(), 1u);
    // A tracked reference, because the lure is destroyed later in the test and alive() must still
    // be answerable then.
    engine::Ref<Bait> lure(Lures()[0]);
    // The 3 units gained on firing plus 1000 units for each second of flight.
    EXPECT_NEAR(lure->transform()->position().z, 3.0f + 1000.0f * Bullet_bait::kFlySeconds, 0.5f);
    // It can be seen where it lies.
    EXPECT_NE(lure->transform()->Find("Lure"), nullptr);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_EQ(Scale(), 1.0);
    EXPECT_NE(world->FindObjectOfType<NotTouch>(), nullptr);

    // Together with the 10 frames below this brackets the lure's life: present after 9.9 s, gone
    // by 10.1 s.
    Frames(495);
    EXPECT_TRUE(lure.alive());
    Frames(10);
    EXPECT_FALSE(lure.alive());
}

TEST_F(BulletTest, BaitHitDropsTheLureOnce) {
    Target* target = MakeTarget({0.0f, 0.0f, 20.0f});
    BulletScript* bullet = Take();
    Arm<Bullet_bait>(bullet);
    Fire(bullet, Head(target));
    // No frame has run since the shot, so a hit drops the lure immediately, without the flight of
    // a miss, and leaves time at normal speed.
    EXPECT_EQ(Lures().size(), 1u);
    EXPECT_EQ(Scale(), 1.0);
}

TEST_F(BulletTest, UnusedKindLeavesAfterThreeSeconds) {
    BulletScript* bullet = Take();
    Arm<Bullet_capture>(bullet);
    // 2.96 s, just short of the limit; 4 more frames make 3.04 s. The bullet is armed but not
    // fired, and its kind must come off by itself.
    Frames(148);
    EXPECT_NE(bullet->gameObject()->GetComponent<Bullet_class>(), nullptr);
    Frames(4);
    EXPECT_EQ(bullet->gameObject()->GetComponent<Bullet_class>(), nullptr);
}

class BulletCameraTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        engine::GameObject* go = world->CreateGameObject("SlowCamera");
        // Kept inactive so that the staging begins when a test switches the rig on, after
        // bulletObj and CameraClone have been assigned.
        go->SetActive(false);
        body = world->CreateGameObject("bullet", go->transform())->transform();
        eye = world->CreateGameObject("camera", go->transform())->transform();
        camera = eye->gameObject()->AddComponent<engine::Camera>();
        rig = go->AddComponent<BulletCameraController>();
        rig->bulletObj = body;
        rig->CameraClone = eye;
    }

    // The pose expected right after the rig is switched on, before a frame has moved it.
    void ExpectZeroPose() {
        EXPECT_EQ(body->localPosition(), glm::vec3(0.0f));
        EXPECT_TRUE(SameRotation(body->localRotation(), glm::quat(1, 0, 0, 0)));
        EXPECT_EQ(eye->localPosition(), glm::vec3(1.0f, 0.0f, -4.0f));
        EXPECT_TRUE(
            SameRotation(eye->localRotation(), engine::Transform::QuatFromEuler({0.0f, -10.6f, 0.0f})));
        EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    }

    engine::Transform* body = nullptr;
    engine::Transform* eye = nullptr;
    // Hides the inherited camera that BulletTest::SetUp hangs its scene camera under; in these
    // tests the name means the rig's own.
    engine::Camera* camera = nullptr;
    BulletCameraController* rig = nullptr;
};

TEST_F(BulletCameraTest, StagingCompletesWithinOneStepAtNormalTime) {
    // Moved off the origin, so ExpectZeroPose can tell that switching on resets the position.
    body->SetLocalPosition({0.3f, 0.2f, 0.1f});
    rig->gameObject()->SetActive(true);
    ExpectZeroPose();
    // The roll follows scaled time. It lasts 2 s of real time at kBulletTimeScale, but at normal
    // speed this one step carries it to the end: 100 degrees each way and a field of view of 80.
    Frames(1);  // 0.02 s
    EXPECT_TRUE(SameRotation(body->localRotation(), engine::Transform::QuatFromEuler({0.0f, 0.0f, 100.0f})));
    EXPECT_TRUE(SameRotation(eye->localRotation(), engine::Transform::QuatFromEuler({0.0f, 0.0f, -100.0f})));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0f);
    EXPECT_FALSE(world->Service<engine::Tweens>().IsTweening(body));
}

TEST_F(BulletCameraTest, ShowingAgainMidRollRestartsFromTheZeroPose) {
    world->time().timeScale = BulletScript::kBulletTimeScale;
    rig->gameObject()->SetActive(true);
    Frames(40);  // 0.8 s of the 2 s roll
    EXPECT_FALSE(SameRotation(body->localRotation(), glm::quat(1, 0, 0, 0)));
    EXPECT_GT(camera->fieldOfView, 60.0f);
    // Switching off in the middle of the roll must also end the tween; one still running would go
    // on turning the body after the restart.
    rig->gameObject()->SetActive(false);
    EXPECT_FALSE(world->Service<engine::Tweens>().IsTweening(body));
    rig->gameObject()->SetActive(true);
    ExpectZeroPose();
    // 2.02 s, a full roll counted from the restart and not from where the first one stopped.
    Frames(101);
    EXPECT_TRUE(SameRotation(body->localRotation(), engine::Transform::QuatFromEuler({0.0f, 0.0f, 100.0f})));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0f);
}

TEST(ParabolaTest, LineDroopsAndStopsAtItsLength) {
    const auto points = Parabola::Points(glm::vec3(0.0f), glm::vec3(0, 0, 1), 0.13f, 5.0f);
    // Three points are the least the checks below can work with, and they keep points.size() - 2
    // from wrapping around.
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points[0], glm::vec3(0.0f));
    // First step: 0.2 forward and 0.013 down; each later one falls further.
    EXPECT_NEAR(points[1].z, 0.2f, 1e-5f);
    EXPECT_NEAR(points[1].y, -0.013f, 1e-5f);
    for (size_t i = 2; i < points.size(); ++i) {
        // Compares successive changes in height: each must be more negative than the one before,
        // so the line curves down instead of sloping evenly.
        EXPECT_LT(points[i].y - points[i - 1].y, points[i - 1].y - points[i - 2].y);
    }
    // Adds up every segment but the last. That sum must lie below 5 and reach 5 with the last one
    // added, so the line ends at the first point at or beyond its length.
    float travelled = 0;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        travelled += glm::distance(points[i - 1], points[i]);
    }
    EXPECT_LT(travelled, 5.0f);
    EXPECT_GE(travelled + glm::distance(points[points.size() - 2], points.back()), 5.0f);
}

}  // namespace
}  // namespace reef::test
