// The hit judgement of a bullet: misses, scenery, heads and bodies, sniper
// flights in bullet time, the alarm, and the pooled-bullet faults.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "src/shooting/BulletCameraController.h"
#include "src/shooting/Bullet_capture.h"
#include "src/shooting/Bullet_ordinary.h"
#include "src/shooting/CombatText.h"
#include "src/shooting/NotTouch.h"
#include "tests/src/shooting/BulletFixture.h"

namespace reef::test {
namespace {

// RockHead and RockBody aim at the same rock collider. They differ in the name the rock gets,
// "head" or "stone", which decides whether the shot counts as scenery or as a miss.
enum class Aim { Nothing, Head, Body, RockHead, RockBody };

struct JudgementCase {
    const char* name;
    Aim aim;
    // The hits the target should record, in order. Empty means the target is never told of the
    // shot, as with a miss or a rock.
    std::vector<Target::Hit> hits;
    bool judged;  // the bullet went back to the pool at once
    int text;     // the amount shown, -1 for none
    bool critical;
    // Compared along with critical when a text is expected, so the zeros in rows with text -1 are
    // fillers.
    float size;
    bool sceneryEffect;
};

TEST_F(BulletTest, JudgementTable) {
    const std::vector<JudgementCase> cases = {
        {"head doubles, hit-other off", Aim::Head, {{2 * kPower, false}}, true, 2 * kPower, true, 3, false},
        {"body", Aim::Body, {{kPower, true}}, true, kPower, false, 2, false},
        {"miss", Aim::Nothing, {}, false, -1, false, 0, false},
        {"head collider tagged rock is scenery", Aim::RockHead, {}, true, -1, false, 0, true},
        {"rock without the head name is a miss", Aim::RockBody, {}, false, -1, false, 0, false},
    };
    // The rows share one world, pool and text list, so each pass must clean up after itself and
    // measure against what the earlier rows left behind.
    for (const JudgementCase& c : cases) {
        SCOPED_TRACE(c.name);
        Target* target = MakeTarget({0.0f, 0.0f, 20.0f});
        engine::GameObject* rock = world->CreateGameObject(c.aim == Aim::RockHead ? "head" : "stone");
        rock->SetTag("rock");
        rock->transform()->SetPosition({3.0f, 0.0f, 20.0f});
        auto* rockCollider = rock->AddComponent<engine::SphereCollider>();
        auto* fx = hitfx->GetComponent<engine::ParticleSystem>();
        // The effect object is shared by the rows. Without this reset, a burst started by the rock
        // row would still read as playing in the row after it.
        fx->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);

        BulletScript* bullet = Take();
        EXPECT_EQ(AimAt(nullptr).power, kPower);
        // Texts of earlier rows may still be listed, so the check below compares with this count
        // and not with zero.
        const size_t textsBefore = CombatText::Instance()->entries().size();
        engine::Collider* aim = c.aim == Aim::Head      ? Head(target)
                                : c.aim == Aim::Body    ? Body(target)
                                : c.aim == Aim::Nothing ? nullptr
                                                        : rockCollider;
        Fire(bullet, aim);

        // This has to stop the test on a mismatch, because the loop below indexes target->hits by
        // the expected count.
        ASSERT_EQ(target->hits.size(), c.hits.size());
        for (size_t i = 0; i < c.hits.size(); ++i) {
            EXPECT_EQ(target->hits[i].power, c.hits[i].power);
            EXPECT_EQ(target->hits[i].hitother, c.hits[i].hitother);
        }
        // No frame has run since Fire, so a judged bullet must already be inactive here, while a
        // miss is still out and active.
        EXPECT_EQ(bullet->gameObject()->activeSelf(), !c.judged);
        EXPECT_EQ(Scale(), 1.0);
        const auto& texts = CombatText::Instance()->entries();
        if (c.text < 0) {
            EXPECT_EQ(texts.size(), textsBefore);
        } else {
            // Fatal on purpose: back() on an empty list would be undefined behaviour.
            ASSERT_EQ(texts.size(), textsBefore + 1);
            EXPECT_EQ(texts.back().text->text(), std::to_string(c.text));
            EXPECT_EQ(texts.back().critical, c.critical);
            EXPECT_FLOAT_EQ(texts.back().size, c.size);
        }
        EXPECT_EQ(fx->isPlaying(), c.sceneryEffect);
        if (c.sceneryEffect) {
            EXPECT_EQ(hitfx->transform()->position(), rock->transform()->position());
            EXPECT_EQ(pool->GetComponent<engine::AudioSource>()->clipPath(), bullet->groundshot);
        }
        // The next case gets a free bullet and a clear field.
        bullet->Close();
        // Immediate destruction matters because no frame runs between rows. A deferred one would
        // leave the old target and rock standing at the same spots when the next row builds its
        // own.
        world->DestroyImmediate(target->gameObject());
        world->DestroyImmediate(rock);
    }
}

// A gun of INT_MAX power made the head shot's doubling overflow.
TEST_F(BulletTest, PowerIsBoundedSoAHeadShotCannotOverflow) {
    // 3e9 lies above the largest 32-bit int, 2147483647, so the float cannot simply be converted.
    // ShotPower has to bring it down to kMaxShotPower first, and that bound must be low enough for
    // its double to fit an int as well.
    MyWeaponData row = weapon->WeaponRow();
    row.power = 3e9f;
    SaveData::Instance().nowSelectWeapon = 999;  // no row: the gun in hand fires
    bool warned = false;
    EXPECT_EQ(ShotPower(row, warned), kMaxShotPower);
    Target* target = MakeTarget({0.0f, 0.0f, 20.0f});
    BulletScript* bullet = Take();
    FireWithPower(bullet, Head(target), ShotPower(row, warned));
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].power, 2 * kMaxShotPower);
}

TEST_F(BulletTest, TemplatesLoadCleanlyAndTheSniperRigRidesWithTheBullet) {
    engine::LogCapture capture;
    // One capture covers both templates, so an error logged while loading the first would fail the
    // check in the second pass too.
    for (const char* templ : {"Prefabs/Bullet_Prefab", "Prefabs/Bullet_Prefab_SR"}) {
        SCOPED_TRACE(templ);
        BulletScript* bullet = Take(glm::vec3(0.0f), templ);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
        // These references are followed in the lines below, so a template with one of them unset
        // must end the test here.
        ASSERT_TRUE(bullet->SlowCamera && bullet->bulletObj && bullet->jian && bullet->bulletprefub);
        EXPECT_FALSE(bullet->SlowCamera->gameObject()->activeSelf());
        EXPECT_FALSE(bullet->bulletprefub->activeSelf());
        auto* rig = bullet->SlowCamera->gameObject()->GetComponent<BulletCameraController>();
        ASSERT_NE(rig, nullptr);
        EXPECT_TRUE(rig->pas && rig->bulletObj && rig->CameraClone);
        if (bullet->ShowSlowCamera) {
            // The copy under the body is there for its model; only the rig's own camera draws.
            ASSERT_TRUE(bullet->CameraClone);
            EXPECT_EQ(bullet->CameraClone->parent(), bullet->bulletObj.get());
            for (auto* camera :
                 bullet->CameraClone->gameObject()->GetComponentsInChildren<engine::Camera>(true)) {
                EXPECT_FALSE(camera->enabled());
            }
        } else {
            EXPECT_FALSE(bullet->CameraClone);
        }
    }
}

// Fire alone moves the bullet from z -10 to the target at z 20. No frame is run, so the jump and
// the judgement both belong to the shot itself and not to a later update.
TEST_F(BulletTest, NonSniperHitIsJudgedAtThePointOfImpact) {
    Target* target = MakeTarget({0.0f, 0.0f, 20.0f});
    BulletScript* bullet = Take({0.0f, 0.0f, -10.0f});
    Fire(bullet, Body(target));
    EXPECT_EQ(bullet->transform()->position(), target->transform()->position());
}

// The headless driver runs 50 frames per second of real time, so the 2 s flight takes 100 frames.
// After 90 frames, about 18 of the 20 units are covered and nothing may be judged yet; after 105
// the hit must have landed.
TEST_F(BulletTest, SniperHitHoldsBulletTimeUntilItLands) {
    Target* target = MakeTarget({0.0f, 0.0f, 25.0f});
    BulletScript* bullet = Take({0.0f, 0.0f, 0.0f}, "Prefabs/Bullet_Prefab_SR");
    ASSERT_TRUE(bullet->ShowSlowCamera);
    Fire(bullet, Body(target), true);

    // Starts 5 ahead of the gun: 20 units to go, 2 s of real time at 0.01.
    EXPECT_EQ(Scale(), BulletScript::kBulletTimeScale);
    // During the flight the scene camera draws no layer at all, and the bullet's own slow camera
    // is active instead.
    EXPECT_EQ(sceneCamera->cullingMask, 0u);
    EXPECT_TRUE(bullet->SlowCamera->gameObject()->activeSelf());
    Frames(90);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_EQ(Scale(), BulletScript::kBulletTimeScale);
    Frames(15);
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].power, kPower);
    EXPECT_EQ(Scale(), 1.0);
    // The mask must come back as the value it had before the flight, 0x5, and not as some default
    // such as every layer.
    EXPECT_EQ(sceneCamera->cullingMask, 0x5u);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_FALSE(bullet->SlowCamera->gameObject()->activeSelf());
}

// Being a sniper bullet is not enough for bullet time: there must also be something to hit. The
// checks follow Fire directly, so normal time has to hold already when it returns.
TEST_F(BulletTest, SniperMissLeavesNormalTime) {
    BulletScript* bullet = Take({0.0f, 0.0f, 0.0f}, "Prefabs/Bullet_Prefab_SR");
    Fire(bullet, nullptr, true);
    EXPECT_EQ(Scale(), 1.0);
    EXPECT_EQ(sceneCamera->cullingMask, 0x5u);
    EXPECT_FALSE(bullet->SlowCamera->gameObject()->activeSelf());
}

TEST_F(BulletTest, ColliderDestroyedInFlightJudgesNothingAndClosesTheBullet) {
    Target* target = MakeTarget({0.0f, 0.0f, 25.0f});
    BulletScript* bullet = Take({0.0f, 0.0f, 0.0f}, "Prefabs/Bullet_Prefab_SR");
    Fire(bullet, Body(target), true);
    // Ten frames are 0.2 s of the 2 s flight, so the target disappears while the bullet is still
    // well short of it.
    Frames(10);
    world->Destroy(target->gameObject());
    // That makes 130 frames in all, past the 100 the flight needs. The target pointer is dead by
    // now, so the checks look at the bullet, the clock and the camera.
    Frames(120);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_EQ(Scale(), 1.0);
    EXPECT_EQ(sceneCamera->cullingMask, 0x5u);
}

// The shot alarms creatures within 3 units of the struck one. bold and shy stand 2 units away on
// either side of the attack threshold, 50 and 49; far stands 4 away and must not react although
// its attack would make it charge.
TEST_F(BulletTest, AlarmChargesAtFiftyAndFleesBelow) {
    engine::Transform* creatures = battle->transform();
    Target* struck = MakeTarget({0.0f, 0.0f, 20.0f}, creatures);
    Target* bold = MakeTarget({2.0f, 0.0f, 20.0f}, creatures);
    bold->attack = 50;
    Target* shy = MakeTarget({0.0f, 2.0f, 20.0f}, creatures);
    shy->attack = 49;
    Target* far = MakeTarget({4.0f, 0.0f, 20.0f}, creatures);
    far->attack = 50;
    Target* dead = MakeTarget({-2.0f, 0.0f, 20.0f}, creatures);
    dead->attack = 50;
    // In range and strong enough to charge, so being dead is the one thing that keeps it still.
    dead->current = AnimalState::die;
    // Gives the struck creature the strength to charge as well, so the last check shows that it is
    // left out of its own alarm.
    struck->attack = 50;

    Fire(Take(), Body(struck), false, 3.0f);

    EXPECT_EQ(bold->charges, 1);
    EXPECT_EQ(bold->flees, 0);
    EXPECT_EQ(shy->flees, 1);
    EXPECT_EQ(shy->charges, 0);
    EXPECT_EQ(far->charges, 0);
    EXPECT_EQ(dead->charges, 0);
    EXPECT_EQ(struck->charges + struck->flees, 0);
}

TEST_F(BulletTest, LeftoverKindIsClearedAtTheNextActivation) {
    engine::GameObject* rock = world->CreateGameObject("head");
    rock->SetTag("rock");
    rock->transform()->SetPosition({0.0f, 0.0f, 20.0f});
    auto* rockCollider = rock->AddComponent<engine::SphereCollider>();

    BulletScript* bullet = Take();
    Arm<Bullet_capture>(bullet);
    Fire(bullet, rockCollider);  // scenery: the kind is never touched
    ASSERT_FALSE(bullet->gameObject()->activeSelf());

    Target* target = MakeTarget({0.0f, 5.0f, 20.0f});
    BulletScript* again = Take();
    // If the pool gave out a different object, the checks below would pass without proving
    // anything about leftovers.
    ASSERT_EQ(again, bullet) << "the pool hands the same object out again";
    // Looked up by the base class, so a leftover of another kind would be found just as well as
    // Bullet_capture.
    EXPECT_EQ(again->gameObject()->GetComponent<Bullet_class>(), nullptr);
    Fire(again, Body(target));
    EXPECT_TRUE(bowl.captured.empty());
    EXPECT_EQ(target->hits.size(), 1u);
}

// An armed bullet that misses is carried along by a NotTouch marker. The marker outlives the
// bullet's return to the pool, so it must not drag the same object along once it has been handed
// out for another shot.
TEST_F(BulletTest, MissMarkerLetsGoOfABulletHandedOutAgain) {
    BulletScript* bullet = Take({0.0f, 0.0f, 0.0f});
    Arm<Bullet_ordinary>(bullet);
    Fire(bullet, nullptr);
    auto* marker = world->FindObjectOfType<NotTouch>();
    ASSERT_NE(marker, nullptr);
    Frames(5);
    EXPECT_EQ(bullet->transform()->position(), marker->transform()->position());

    bullet->Close();
    // A point off the marker's path along z, so a bullet still tied to the marker would show a
    // different position.
    const glm::vec3 spawn(7.0f, 1.0f, -3.0f);
    BulletScript* again = Take(spawn);
    ASSERT_EQ(again, bullet);
    Fire(again, nullptr);  // a plain miss stays where it was spawned
    Frames(5);
    // The old marker must still exist, or the bullet would stay put simply because nothing was
    // left to move it.
    ASSERT_TRUE(world->FindObjectOfType<NotTouch>() == marker);
    EXPECT_EQ(again->transform()->position(), spawn);
}

// Turned by 180 degrees about y, the marker flies toward negative z at about one unit a frame. The
// reach that retires a marker lies at positive z, so 500 frames in this direction must not set
// isdelete.
TEST_F(BulletTest, MarkerFlyingTowardNegativeZKeepsFlying) {
    BulletScript* bullet = Take({0.0f, 0.0f, 0.0f});
    bullet->transform()->SetEulerAngles({0.0f, 180.0f, 0.0f});
    Arm<Bullet_ordinary>(bullet);
    Fire(bullet, nullptr);
    auto* marker = world->FindObjectOfType<NotTouch>();
    ASSERT_NE(marker, nullptr);
    Frames(100);  // the bullet's own lifetime (3 s) has not ended yet
    EXPECT_LT(marker->transform()->position().z, -90.0f);
    EXPECT_FALSE(marker->isdelete);
    EXPECT_EQ(bullet->transform()->position(), marker->transform()->position());
    Frames(400);
    EXPECT_NE(world->FindObjectOfType<NotTouch>(), nullptr);
    EXPECT_FALSE(marker->isdelete);
}

// The marker covers about one unit a frame, so it passes z 50 shortly before frame 52 and is
// flagged. Three seconds are 150 frames, which puts its end near frame 201; the check at frame 207
// leaves a few frames of margin.
TEST_F(BulletTest, MarkerGoesThreeSecondsAfterItsReach) {
    BulletScript* bullet = Take({0.0f, 0.0f, 0.0f});
    Arm<Bullet_ordinary>(bullet);
    Fire(bullet, nullptr);
    Frames(52);  // a little over 50 units of z
    auto* marker = world->FindObjectOfType<NotTouch>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isdelete);
    Frames(155);
    EXPECT_EQ(world->FindObjectOfType<NotTouch>(), nullptr);
}

TEST_F(BulletTest, DeactivationBroadcastsTheScoreAndRestoresTime) {
    std::vector<int> scores;
    EventCenter::AddListener(EventTypeEnum::AddScore,
                             CallBack<int>::FromFunction([&](int s) { scores.push_back(s); }));
    BulletScript* bullet = Take();
    // Bullet time is entered directly, without a shot, so what follows depends on the deactivation
    // alone.
    bullet->BulletTime();
    EXPECT_EQ(Scale(), BulletScript::kBulletTimeScale);
    world->Destroy(sceneCamera->gameObject());  // a camera gone meanwhile is skipped
    Frames(1);
    bullet->gameObject()->SetActive(false);
    EXPECT_EQ(Scale(), 1.0);
    // Exactly one broadcast, carrying 0 because this bullet has hit nothing.
    EXPECT_EQ(scores, std::vector<int>{0});
    // The pooled object will be used again, so neither the remembered cameras nor their masks may
    // survive into its next flight.
    EXPECT_TRUE(bullet->cms.empty());
    EXPECT_TRUE(bullet->cmsCullingMasks.empty());
}

// The 3 s lifetime is 150 frames, so the bullet must still be out after 148 and back in the pool
// after 152.
TEST_F(BulletTest, LifetimeEndsAMiss) {
    BulletScript* bullet = Take();
    Fire(bullet, nullptr);
    Frames(148);
    EXPECT_TRUE(bullet->gameObject()->activeSelf());
    Frames(4);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
}

TEST_F(BulletTest, TwoKillingShotsInOneFrameReportTheKillOnce) {
    BirdBase* fish = Spawn(kClownfish);
    Frames(2);
    fish->gameObject()->SetTag("Bird");
    BulletScript* first = Take();
    BulletScript* second = Take();
    // The first bullet has not been fired when the second is taken, so the pool must supply two
    // separate objects.
    ASSERT_NE(first, second);
    // No frame runs between the two shots, so the second one strikes a fish that is already dying
    // but still in the scene. The score and the bowl entry must come from the first alone.
    FireWithPower(first, Body(fish), 100000);
    FireWithPower(second, Body(fish), 100000);
    EXPECT_EQ(fish->state(), AnimalState::die);
    EXPECT_EQ(battle->scores.size(), 1u);
    EXPECT_EQ(battle->bowlKills.size(), 1u);
}

}  // namespace
}  // namespace reef::test
