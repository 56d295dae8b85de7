// Releasing, firing modes, special bullet kinds and the bullet model's look.

#include <functional>

#include "src/save/SaveData2.h"
#include "src/shooting/BulletKind.h"
#include "src/shooting/Bullet_bait.h"
#include "src/shooting/Bullet_blast.h"
#include "src/shooting/Bullet_capture.h"
#include "src/shooting/Bullet_ordinary.h"
#include "src/shooting/LoadData.h"
#include "tests/src/shooting/WeaponFixture.h"

namespace reef::test {
namespace {

// Fires guns through scripted presses and releases, then checks bullets spawned, bullets taken
// from the magazine, special stock used and the gun's animation state. Many tests are tables run
// on one live gun, so they restore ammunition and wait for the gun to rest between cases. Shots
// are measured as a difference in BulletsFired, whose total carries over from case to case. This
// class adds a counter for bullet-count events; tests that don't need it use WeaponTest directly.
class WeaponReleaseTest : public WeaponTest {
protected:
    // The listener captures `this`; TearDown's EventCenter::Reset drops it before the fixture is
    // destroyed. Call it once a test, since a second listener would count the same event twice.
    void ListenToCount() {
        EventCenter::AddListener(EventTypeEnum::Text_BulletNumByString,
                                 CallBack<int, int>::FromFunction([this](int, int) { ++countUpdates; }));
    }
    int countUpdates = 0;
};

TEST_F(WeaponReleaseTest, ReleaseTable) {
    struct Case {
        const char* what;
        std::function<void(WeaponTest&)> prepare;
        glm::vec2 at;
        int holdFrames;
        uint64_t bulletsFired;
        int bulletsTaken;
        bool countUpdated;
    };
    // Spawned and taken bullets are listed apart because they can differ: infinite ammunition
    // fires 1 and takes 0. The count event is separate too, since an empty magazine fires nothing
    // and still sends it, while a release in the strip sends none.
    const Case cases[] = {
        {"a finished aim fires", [](WeaponTest&) {}, kAimPoint, 20, 1, 1, true},
        {"an unfinished aim lowers the gun", [](WeaponTest& t) { t.weapon->clickbut = false; }, kAimPoint, 3,
         0, 0, true},
        {"the release after a kind change is swallowed", [](WeaponTest& t) { t.weapon->clickbut = true; },
         kAimPoint, 3, 0, 0, false},
        {"a release in the no-fire strip", [](WeaponTest&) {}, {640.0f, 100.0f}, 20, 0, 0, false},
        {"no bullets left", [](WeaponTest& t) { t.gm->bulletNumber = 0; }, kAimPoint, 20, 0, 0, true},
        {"infinite ammunition", [](WeaponTest& t) { t.gm->InfinitiAmmo = true; }, kAimPoint, 20, 1, 0, true},
    };
    StartWeapon(kPistol);
    ListenToCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what an earlier case's prepare step changed, as the cases share one gun.
        gm->InfinitiAmmo = false;
        gm->bulletNumber = 10;
        Frames(40);  // back to rest after the previous case
        c.prepare(*this);
        // Read after prepare, so the empty-magazine case compares 0 with 0 and not with the 10 set
        // above.
        const int before = gm->bulletNumber;
        const uint64_t firedBefore = BulletsFired();
        // Cleared right before the press, so events from settling or from prepare don't count.
        countUpdates = 0;
        Press(c.at);
        // Press has already run one frame. A hold of 3 therefore lasts 4 frames, or 0.08 s, short
        // of the 0.25 s aim; a hold of 20 lasts 0.42 s and completes it.
        Frames(c.holdFrames);
        Release(c.at);
        Frames(5);
        EXPECT_EQ(BulletsFired() - firedBefore, c.bulletsFired);
        EXPECT_EQ(before - gm->bulletNumber, c.bulletsTaken);
        EXPECT_EQ(countUpdates > 0, c.countUpdated);
    }
}

TEST_F(WeaponReleaseTest, AShotCanBeCalledOff) {
    struct Case {
        const char* what;
        std::function<void(WeaponTest&)> whileHeld;
        bool liftsTheFinger = false;  // in the same frame
    };
    // The first two cases call the shot off while the finger stays down; the others also lift it,
    // with both inputs queued before another frame runs.
    const Case cases[] = {
        {"the right button",
         [](WeaponTest& t) {
             // Scheduled for the next frame, with 1 as the button in the last field.
             t.driver->Schedule(
                 {t.world->time().frameCount + 1, engine::PointerAction::Press, kAimPoint, {}, {}, 1});
         }},
        {"Esc",
         [](WeaponTest& t) {
             t.driver->Schedule(
                 {t.world->time().frameCount + 1, engine::PointerAction::Key, {}, "escape", {}});
         }},
        // In one frame: onto the strip and off the glass. Where the finger lets go decides.
        {"a fast slide into the strip",
         [](WeaponTest& t) {
             // Neither call runs a frame, so the gun sees the move and the release together,
             // without a frame in the strip between them.
             t.driver->Move({640.0f, 60.0f});
             t.driver->Release({640.0f, 60.0f});
         },
         true},
        // The call-off and the release in one frame: the release must not beat it.
        {"the right button as the finger lifts",
         [](WeaponTest& t) {
             t.driver->Schedule(
                 {t.world->time().frameCount + 1, engine::PointerAction::Press, kAimPoint, {}, {}, 1});
             // Lands in the same frame as the button press scheduled above, which is the tie this
             // case is about.
             t.driver->Release(kAimPoint);
         },
         true},
        {"Esc as the finger lifts",
         [](WeaponTest& t) {
             t.driver->Schedule(
                 {t.world->time().frameCount + 1, engine::PointerAction::Key, {}, "escape", {}});
             t.driver->Release(kAimPoint);
         },
         true},
    };
    StartWeapon(kPistol);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gm->bulletNumber = 10;
        Frames(40);
        const uint64_t firedBefore = BulletsFired();
        Press();
        Frames(20);
        // Makes sure the gun is really up; otherwise a shot that was not fired would prove
        // nothing.
        ASSERT_EQ(State(), "Aim");
        c.whileHeld(*this);
        // Cases that lift the finger have queued their release already. The others must lower the
        // gun while it is still held, and the late release must not fire either.
        if (!c.liftsTheFinger) {
            Frames(3);
            EXPECT_FALSE(weapon->isAiming) << "the gun comes down at once";
            driver->Release(kAimPoint);
        }
        Frames(5);
        EXPECT_EQ(BulletsFired(), firedBefore);
        EXPECT_EQ(gm->bulletNumber, 10);
        // Lets go of both Esc and the right button whichever the case used, so neither is still
        // held when the next case starts.
        driver->Schedule({world->time().frameCount + 1, engine::PointerAction::KeyUp, {}, "escape", {}});
        driver->Schedule(
            {world->time().frameCount + 1, engine::PointerAction::Release, kAimPoint, {}, {}, 1});
        Frames(2);
    }
    // Calling one shot off leaves the next one alone.
    AimAndFire();
    Frames(5);
    // 10 to 9: the called-off shots took nothing and this one took a single bullet.
    EXPECT_EQ(gm->bulletNumber, 9);
}

TEST_F(WeaponTest, TheCrosshairGoesWhereTheShotGoes) {
    for (int id : {kPistol, kSniper}) {
        SCOPED_TRACE(id);
        StartWeapon(id);
        Press();
        Frames(20);
        engine::Camera* gun = weapon->gunCamera.get();
        glm::vec2 expected;
        // The sniper's crosshair belongs at the middle of the gun camera's target. The other guns
        // aim along `redpoint`, so its projection is the expected place.
        if (id == kSniper) {
            expected = glm::vec2(gun->targetPixels() / 2);
        } else {
            const glm::vec3 onScreen = gun->WorldToScreenPoint(weapon->redpoint->position());
            expected = {onScreen.x, onScreen.y};
        }
        EXPECT_NEAR(screen.crosshair.x, expected.x, 0.5f);
        EXPECT_NEAR(screen.crosshair.y, expected.y, 0.5f);
        // And the aim ray goes through that point.
        const engine::Ray through = weapon->maincamera
                                        ? weapon->maincamera->ScreenPointToRay(screen.crosshair)
                                        : gun->ScreenPointToRay(screen.crosshair);
        if (id != kSniper) {
            // For unit directions, a dot product within 0.0001 of 1 means the rays differ by less
            // than about 0.8 degrees.
            EXPECT_NEAR(glm::dot(through.direction, weapon->ray.direction), 1.0f, 1e-4f);
        }
        Release();
        Frames(30);
        // The old gun has to be gone before the loop starts the next one.
        gm->DestroyWeapon();
        Frames(2);
    }
}

TEST_F(WeaponReleaseTest, UnfinishedAimPlaysBackFromTheMirroredTime) {
    StartWeapon(kPistol);
    // With this flag set the release would be swallowed and the gun would not go into Back.
    weapon->clickbut = false;
    Press();
    // Five frames with the press, or 0.1 s: about 0.4 of the 0.25 s aim, so the release comes
    // partway up.
    Frames(4);
    ASSERT_EQ(State(), "Aim");
    const float raised = weapon->animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    ASSERT_LT(raised, 1.0f);
    Release();
    ASSERT_EQ(State(), "Back");
    // The release frame itself advances the aim by at most one step before it is read.
    const float back = weapon->animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // Lowering starts at the mirrored time, so the gun doesn't jump. If `raised` is 0.4, Back
    // should read about 0.6. One more step of aim is worth 0.02 / 0.25 = 0.08, so values from 0.52
    // to 0.6 pass, give or take the small tolerance.
    EXPECT_LE(back, 1.0f - raised + 1e-4f);
    EXPECT_GE(back, 1.0f - raised - kStep / 0.25f - 1e-4f);
}

TEST_F(WeaponReleaseTest, NoFireStripIsReportedWhileAiming) {
    StartWeapon(kPistol);
    Press({640.0f, 100.0f});
    Frames(2);
    EXPECT_TRUE(screen.inStrip);
    Release({640.0f, 100.0f});
    // A new press outside the strip must clear the warning left by the first one.
    Press();
    Frames(2);
    EXPECT_FALSE(screen.inStrip);
    EXPECT_GT(screen.lensOpened, 0);
    EXPECT_GT(screen.lensClosed, 0);
    Release();
    Frames(40);

    // Held up by Space, the gun has no finger to warn: the strip stays hidden, wherever the
    // pointer happens to rest.
    driver->Move({640.0f, 100.0f});
    // The earlier press already opened the lens, so the check is that this count stays put and not
    // that it is zero.
    const int opened = screen.lensOpened;
    driver->Schedule({world->time().frameCount + 1, engine::PointerAction::Key, {}, "space", {}});
    Frames(20);
    // Without this the checks below would pass on a gun that Space had not raised.
    ASSERT_TRUE(weapon->isAiming);
    EXPECT_EQ(screen.lensOpened, opened);
    EXPECT_FALSE(screen.inStrip);
    driver->Schedule({world->time().frameCount + 1, engine::PointerAction::KeyUp, {}, "space", {}});
    Frames(5);
}

TEST_F(WeaponTest, EachFireModeTakesOneBullet) {
    struct Case {
        int gun;
        uint64_t bullets;  // per release
    };
    // ShotGun01 has five pellet spawn points, SMG01 bursts of three.
    const Case cases[] = {{kPistol, 1}, {kSniper, 1}, {kShotgun, 5}, {kSmg, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        StartWeapon(c.gun);
        gm->bulletNumber = 10;
        const uint64_t firedBefore = BulletsFired();
        AimAndFire();
        // Half a second, enough for the SMG's burst to end; the auto-fire flag is checked
        // afterwards.
        Frames(25);
        EXPECT_EQ(BulletsFired() - firedBefore, c.bullets);
        // One release costs one bullet however many are spawned: the shotgun's 5 pellets still
        // take 10 to 9.
        EXPECT_EQ(gm->bulletNumber, 9);
        EXPECT_FALSE(weapon->isAutoFireing);
        gm->DestroyWeapon();
        Frames(1);
    }
}

TEST_F(WeaponTest, SpecialShotUsesItsStockSlotOnceWithEveryGun) {
    struct Case {
        int kind;
        int slot;
    };
    // Slots do not follow the order of this list: blast uses slot 2 and bait slot 1.
    const Case cases[] = {{BulletKind::kCapture, 0}, {BulletKind::kBlast, 2}, {BulletKind::kBait, 1}};
    // A shotgun's volley and a burst fire the loaded kind too (their first pellet or shot):
    // a special bullet is never left shown as loaded while the guns ignore it.
    for (int gun : {kPistol, kShotgun, kSmg}) {
        SCOPED_TRACE(gun);
        StartWeapon(gun);
        // Six releases follow, two for each of three kinds, so 20 keeps the magazine from running
        // dry.
        gm->bulletNumber = 20;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind);
            SaveData::Instance().BulletNum = {3, 3, 3};
            weapon->changebullet(c.kind);
            // A marker text, so the empty label checked after the shot shows that the shot cleared
            // it.
            screen.bulletType = "loaded";
            Frames(30);
            AimAndFire();
            Frames(30);
            std::vector<int> expected = {3, 3, 3};
            // For blast the expected stock is {3, 3, 2}: one taken from its own slot, the others
            // untouched.
            expected[static_cast<size_t>(c.slot)] = 2;
            EXPECT_EQ(SaveData::Instance().BulletNum, expected);
            // After the shot the loaded id falls back to the gun's ordinary bullet.
            EXPECT_EQ(weapon->bulletID, weapon->usebullet);
            EXPECT_EQ(screen.bulletType, "") << "the label goes with the shot";
            // The next shot is ordinary again.
            AimAndFire();
            Frames(30);
            // Same expected stock as before, so the second shot must not take another special
            // bullet.
            EXPECT_EQ(SaveData::Instance().BulletNum, expected);
        }
        gm->DestroyWeapon();
        Frames(2);
    }
}

TEST_F(WeaponTest, KindOfABulletFollowsTheStock) {
    struct Case {
        int kind;
        int slot;
        int stock;
        bool special;
    };
    // Both sides of the stock limit for the special kinds: with 1 left the bullet is special and
    // the stock drops to 0, with 0 left it turns ordinary. Kind 0 stays ordinary and leaves the
    // stock at 1.
    const Case cases[] = {
        {BulletKind::kCapture, 0, 1, true},
        {BulletKind::kCapture, 0, 0, false},
        {BulletKind::kBlast, 2, 1, true},
        {BulletKind::kBlast, 2, 0, false},
        {BulletKind::kBait, 1, 1, true},
        {BulletKind::kBait, 1, 0, false},
        {0, 0, 1, false},
    };
    StartWeapon(kPistol);
    engine::GameObject* prefab = resources->LoadPrefab("Prefabs/Bullet_Prefab");
    ASSERT_NE(prefab, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " stock " << c.stock);
        SaveData::Instance().BulletNum = {5, 5, 5};
        SaveData::Instance().BulletNum[static_cast<size_t>(c.slot)] = c.stock;
        // A new bullet for each case, so a kind component added by an earlier case can't be found
        // again.
        engine::GameObject* bullet = world->Instantiate(prefab);
        weapon->bulletID = c.kind;
        // Called directly, without aiming or firing, so the choice of kind is tested apart from
        // the firing modes.
        weapon->fairfunction(bullet);
        // Looks up by the base class; the casts below tell which kind was attached.
        Bullet_class* kind = bullet->GetComponent<Bullet_class>();
        ASSERT_NE(kind, nullptr);
        const bool isSpecial = dynamic_cast<Bullet_capture*>(kind) != nullptr ||
                               dynamic_cast<Bullet_blast*>(kind) != nullptr ||
                               dynamic_cast<Bullet_bait*>(kind) != nullptr;
        EXPECT_EQ(isSpecial, c.special);
        EXPECT_EQ(dynamic_cast<Bullet_ordinary*>(kind) != nullptr, !c.special);
        EXPECT_EQ(SaveData::Instance().BulletNum[static_cast<size_t>(c.slot)],
                  c.special ? c.stock - 1 : c.stock);
        // An empty stock never goes negative.
        EXPECT_GE(SaveData::Instance().BulletNum[static_cast<size_t>(c.slot)], 0);
        world->DestroyImmediate(bullet);
    }
}

TEST_F(WeaponTest, BulletModelShowsTheKindsMesh) {
    auto* list = world->CreateGameObject("LoadData")->AddComponent<LoadData>();
    for (int i = 1; i <= 14; ++i) {
        // Names run from Mesh1 at index 0 to Mesh14 at index 13, so id 12 reads index 11 and gives
        // "Mesh12".
        list->Meshlist.push_back("Mesh" + std::to_string(i));
    }
    StartWeapon(kPistol);
    engine::GameObject* model = world->CreateGameObject("model");
    auto* own = model->AddComponent<engine::MeshRenderer>();
    // Starts without a MeshFilter, so the one checked below has to come from changemodel.
    engine::GameObject* holder = world->CreateGameObject("mesh", model->transform());
    struct Case {
        int bulletID;
        bool ownShown;
        const char* mesh;  // of the holder, when it is shown
    };
    // Entry k - 1 for mesh id k; an id past the list shows the gun's own bullet.
    const Case cases[] = {
        {0, true, ""}, {12, false, "Mesh12"}, {3, false, "Mesh3"}, {20, true, ""}, {14, false, "Mesh14"}};
    // The same model goes through the cases in turn, so the switch is tested both ways: 12 to 3
    // replaces a mesh already shown, 3 to 20 brings the gun's own bullet back, and 14 hides it
    // again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bulletID);
        weapon->bulletID = c.bulletID;
        weapon->changemodel(model);
        EXPECT_EQ(own->enabled(), c.ownShown);
        EXPECT_EQ(holder->activeSelf(), !c.ownShown);
        if (!c.ownShown) {
            ASSERT_NE(holder->GetComponent<engine::MeshFilter>(), nullptr);
            EXPECT_EQ(holder->GetComponent<engine::MeshFilter>()->meshName(), c.mesh);
        }
    }
}

TEST_F(WeaponTest, InstanceIsClearedWhenTheWeaponGoes) {
    StartWeapon(kPistol);
    ASSERT_EQ(WeaponScript::Instance.get(), weapon);
    gm->DestroyWeapon();
    // One frame lets the removal take effect before the static reference is read.
    Frames(1);
    EXPECT_EQ(WeaponScript::Instance.get(), nullptr);
}

}  // namespace
}  // namespace reef::test
