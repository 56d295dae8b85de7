// The game manager: its properties, the weapon's arrival and removal, the
// danger warning, the death sequence, the idle income and the ad reward.

#include <cmath>

#include "tests/src/game/GameFixture.h"

namespace reef::test {
namespace {

// The money of 100 is what the fish bowl income at the end of the file is worked out from.
const std::vector<EnemyRow> kRows = {{0, 1, true, 100, 1000, "Alpha"}};

class GameManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeStage(kRows);
        // Subscribed after the stage is built, so changes made while the manager wakes are not in
        // the list.
        gm->PropertyChanged += CallBack<engine::Object*, std::string>::FromFunction(
            [this](engine::Object*, std::string name) { changes.push_back(name); });
    }

    // A creature object to send messages from.
    engine::GameObject* Creature(const glm::vec3& at) {
        engine::GameObject* go = world->CreateGameObject("creature");
        go->transform()->SetPosition(at);
        return go;
    }

    // Names of the changed properties in the order the notices came.
    std::vector<std::string> changes;
};

TEST_F(GameManagerTest, PropertiesNotifyOnceOnAChangeAndNotAtAllOnTheSameValue) {
    // Ties a property's notice name to its setter and getter, so the same steps run for both
    // properties.
    struct Case {
        const char* name;
        std::function<void(int)> set;
        std::function<int()> get;
    };
    const Case cases[] = {
        {"BulletNumber", [this](int v) { gm->SetBulletNumber(v); }, [this] { return gm->BulletNumber(); }},
        {"NowScore", [this](int v) { gm->SetNowScore(v); }, [this] { return gm->NowScore(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        // Writes back the value the property already has, whatever it starts with; this must stay
        // silent.
        c.set(c.get());
        EXPECT_TRUE(changes.empty());
        // The 7 has to differ from the starting value, or the first write would not count as a
        // change.
        c.set(7);
        EXPECT_EQ(c.get(), 7);
        ASSERT_EQ(changes, std::vector<std::string>{c.name});
        c.set(7);
        EXPECT_EQ(changes.size(), 1u);
    }
    changes.clear();
    gm->AddNowScore(5);
    // The loop left the score at 7, so adding 5 gives 12, with a single notice for the sum.
    EXPECT_EQ(gm->NowScore(), 12);
    EXPECT_EQ(changes, std::vector<std::string>{"NowScore"});
}

TEST_F(GameManagerTest, InitPlayerControllerHandsOutBulletsThenRevealsTheWeapon) {
    gm->InitPlayerController(1);
    engine::GameObject* gun = gm->gunObj.get();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gm->gunClone.get(), gun);
    EXPECT_EQ(gun->transform()->parent(), cameraObject->transform());
    EXPECT_FALSE(gun->activeSelf()) << "hidden until the reveal";
    auto* weapon = gun->GetComponent<FakeWeapon>();
    EXPECT_EQ(weapon->id, 1);
    EXPECT_EQ(weapon->mData.prefab_name, "TestGun");
    EXPECT_EQ(weapon->enables, 0) << "the weapon woke before it was handed its row";
    EXPECT_EQ(gm->nowWeapon.get(), static_cast<IPlayerWeapon*>(weapon));

    Frames(6);  // 0.12 s
    // The bullets come from the Bullet column of weapon 1 and arrive before the reveal, while the
    // scene camera is still on.
    EXPECT_EQ(gm->BulletNumber(), 20);
    EXPECT_TRUE(camera->enabled());
    // 6 + 46 frames are 1.04 s in all, by which time the view has passed from the scene camera to
    // the gun.
    Frames(46);  // 1.04 s
    EXPECT_FALSE(camera->enabled());
    EXPECT_TRUE(gun->activeSelf());
    EXPECT_TRUE(gun->GetComponent<FakeAimCamera>()->aimEnabled);
    Frames(20);
    // Another 0.4 s lets the gun camera slide from the z of -1 in its template to 0.
    EXPECT_NEAR(weapon->gunCamera->localPosition().z, 0.0f, 1e-4f);
}

TEST_F(GameManagerTest, AWeaponThatCannotBeMadeLeavesTheStageCleanly) {
    for (int weaponId : {99, 2}) {  // no such row; a row whose template is missing
        SCOPED_TRACE(weaponId);
        // Created inside the loop, so each pass counts its own errors and the expected number
        // stays 1.
        engine::LogCapture logs;
        gm->gameState = GameState::Battle;
        // Switched off beforehand, so finding the camera on afterwards proves that the failure
        // path turned it back on.
        camera->SetEnabled(false);
        // The recorder keeps counting over both passes, so the check compares with the number just
        // before the call.
        const int reloads = stagePanel.reloads;
        gm->InitPlayerController(weaponId);
        EXPECT_FALSE(gm->gunObj);
        EXPECT_FALSE(gm->nowWeapon);
        EXPECT_EQ(logs.Count(engine::LogLevel::Error, "InitPlayerController"), 1);
        EXPECT_EQ(stagePanel.reloads, reloads + 1);
        EXPECT_EQ(gm->gameState, GameState::Menu);
        EXPECT_TRUE(camera->enabled());
        // 1.2 s is longer than the whole start sequence. A delayed step still waiting would run in
        // this time and show up as 20 bullets.
        Frames(60);
        EXPECT_EQ(gm->BulletNumber(), 0);
    }
}

TEST_F(GameManagerTest, LeavingDuringTheStartBannersStopsTheDelayedSteps) {
    gm->InitPlayerController(1);
    // Just 0.04 s in, so the reveal is still to come when the player leaves.
    Frames(2);
    gm->FailBackToMain();
    EXPECT_EQ(menu.downPanel, std::vector<float>{0});
    EXPECT_EQ(menu.homePanels, std::vector<int>{1});
    // Runs past the 1.04 s by which a normal start is over, giving any delayed step left behind
    // the time to do its work.
    Frames(60);
    EXPECT_FALSE(gm->gunObj);
    EXPECT_EQ(gm->BulletNumber(), 0);
    EXPECT_TRUE(camera->enabled()) << "the reveal of a destroyed weapon switched the scene camera off";
}

TEST_F(GameManagerTest, ChangeWeaponSwapsAtOnceAndKeepsTheSceneCamera) {
    gm->InitPlayerController(1);
    Frames(60);
    // A handle, not a plain pointer, so that after the swap it can be asked whether the old gun is
    // gone.
    engine::Ref<engine::GameObject> first = gm->gunObj;
    // The reveal has switched the scene camera off by now. Turning it on by hand shows whether the
    // swap leaves it alone, since running the reveal again would switch it off.
    camera->SetEnabled(true);
    gm->ChangeWeapon(1);
    Frames(1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(gm->gunObj);
    EXPECT_TRUE(gm->gunObj->activeSelf());
    EXPECT_TRUE(camera->enabled());
    // An unknown id keeps the weapon in hand.
    engine::Ref<engine::GameObject> second = gm->gunObj;
    gm->ChangeWeapon(99);
    Frames(1);
    EXPECT_TRUE(second);
}

TEST_F(GameManagerTest, TwoChargingCreaturesStartTheWarningOnceAfterSevenTenths) {
    gm->canShowDanger = true;
    engine::GameObject* a = Creature({0, 0, 5});
    // Compared with a count taken beforehand, because other routines may already be running.
    const size_t routinesBefore = world->routines().count();
    gm->SendMyMessage("runtoattack", a, "");
    gm->SendMyMessage("runtoattack", a, "");
    EXPECT_EQ(gm->attackinganimal, 2);
    EXPECT_EQ(world->routines().count(), routinesBefore + 1)
        << "only the step to exactly one starts the warning";
    Frames(30);  // 0.6 s
    EXPECT_TRUE(screen.shown.empty());
    // Brings the total to 40 frames or 0.8 s, just past the wait of 0.7 s.
    Frames(10);
    ASSERT_EQ(screen.shown.size(), 1u);
    // The recorded value is a time. No frame ran before the charge, so the clock reading and the
    // length of the wait are the same 0.7 s.
    EXPECT_NEAR(screen.shown[0], 0.7, 0.03);
    EXPECT_FALSE(gm->canShowDanger);
    // Three seconds, enough to cover the 2.5 s for which the warning stays up.
    Frames(150);
    ASSERT_EQ(screen.hidden.size(), 1u);
    EXPECT_NEAR(screen.hidden[0] - screen.shown[0], 2.5, 0.05);

    // Once per battle: a later charge shows nothing.
    gm->SendMyMessage("cancelruntoattack", a, "");
    gm->SendMyMessage("cancelruntoattack", a, "");
    // The two cancels took the counter from 2 back to 0, so this is again a step to exactly one.
    // The cleared canShowDanger is what holds the warning back.
    gm->SendMyMessage("runtoattack", a, "");
    Frames(60);
    EXPECT_EQ(screen.shown.size(), 1u);
}

TEST_F(GameManagerTest, ACreatureGivingUpBeforeSevenTenthsLeavesTheWarningHidden) {
    gm->canShowDanger = true;
    engine::GameObject* a = Creature({0, 0, 5});
    gm->SendMyMessage("runtoattack", a, "");
    // 0.4 s, so the charge is called off while the wait is still running.
    Frames(20);
    gm->cancelruntoattack();
    Frames(200);
    EXPECT_TRUE(screen.shown.empty());
    // The flag is used up by showing the warning, not by a charge, so a later charge in this
    // battle can still show it.
    EXPECT_TRUE(gm->canShowDanger);
}

TEST_F(GameManagerTest, TheFirstAttackTurnsTheGunAndFreezesTheViewTheSecondDoesNothing) {
    gm->InitPlayerController(1);
    Frames(60);
    // Seen from the origin, (5, 0, 5) lies as far to the right as ahead, which makes the turn 45
    // degrees.
    engine::GameObject* fish = Creature({5, 0, 5});
    gm->SendMyMessage("attack", fish, "0.2");
    EXPECT_TRUE(gm->hasattacking);
    EXPECT_TRUE(gm->CantMoveScreen);
    EXPECT_EQ(menu.gameFailedExit, 1);
    EXPECT_EQ(menu.popped, std::vector<std::string>{"BattlePanel(Clone)"});
    // 0.3 s, longer than the 0.2 sent with the message, so the turn has ended.
    Frames(15);
    EXPECT_NEAR(gm->gunObj->transform()->localEulerAngles().y, 45.0f, 0.5f);
    EXPECT_FALSE(gm->CantMoveScreen) << "the end of the turn clears the freeze";

    // Set by hand as a marker: a second turn would clear it at its end, as the first one did, so
    // finding it still set shows that no turn ran. The second creature stands on the other side,
    // so a turn would also change the angle.
    gm->CantMoveScreen = true;
    gm->SendMyMessage("attack", Creature({-5, 0, 5}), "0.2");
    Frames(15);
    EXPECT_EQ(menu.gameFailedExit, 1);
    EXPECT_EQ(menu.popped.size(), 1u);
    EXPECT_TRUE(gm->CantMoveScreen);
    EXPECT_NEAR(gm->gunObj->transform()->localEulerAngles().y, 45.0f, 0.5f);
}

TEST_F(GameManagerTest, BadMessagesAreLoggedAndAGoneTargetIsHarmless) {
    engine::LogCapture logs;
    gm->SendMyMessage("attack", Creature({1, 0, 1}), "not a number");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "SendMyMessage attack"), 1);
    EXPECT_FALSE(gm->hasattacking) << "the rest of a failed message is skipped";
    // The number is valid this time, so the second logged error is due to the null sender.
    gm->SendMyMessage("attack", nullptr, "0.2");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "SendMyMessage attack"), 2);
    // No check follows: an unknown message just has to return without stopping the test.
    gm->SendMyMessage("no such message", nullptr, "");

    // The focused creature goes; its handle reads empty and messages still work.
    waves->addfish(0, 1.0f, true);
    Frames(1);
    engine::Transform* target = waves->GetAllEnemy().front();
    gm->targetEnemyInfo = target->gameObject()->GetComponent<IEnemyInfo>();
    world->Destroy(target->gameObject());
    Frames(1);
    EXPECT_FALSE(gm->targetEnemyInfo);
    // Sent while the focused creature's handle is empty; getting past this line is the whole
    // check.
    gm->SendMyMessage("changestate", Creature({0, 0, 1}), "");
}

TEST_F(GameManagerTest, OnlineRevenueStartsAt200AndGrows60PerMinuteOfFrameTime) {
    EXPECT_EQ(gm->OnlineRevenue, 200);
    // A step needs more than 60 s of frame time (3000-odd frames of 1/50 s);
    // what is left over at a step is dropped, so the next one takes as long.
    Frames(2990);
    // 2990 frames are 59.8 s. The next 20 take the clock to 60.2 s, across the mark, and the
    // income goes from 200 to 260.
    EXPECT_EQ(gm->OnlineRevenue, 200);
    Frames(20);
    EXPECT_EQ(gm->OnlineRevenue, 260);
    // The clock restarted at the step, so it holds just the few frames since then, about 0.2 s.
    EXPECT_LT(gm->time, 0.5f);
    Frames(2980);
    // The step came near frame 3001, so some 2989 frames or 59.8 s have passed since, still short
    // of the next one.
    EXPECT_EQ(gm->OnlineRevenue, 260);
    Frames(20);
    EXPECT_EQ(gm->OnlineRevenue, 320);
    // Paused time does not count.
    world->time().timeScale = 0;
    // Unpaused, these frames would be 80 s and bring at least one more step.
    Frames(4000);
    EXPECT_EQ(gm->OnlineRevenue, 320);
}

TEST_F(GameManagerTest, TheChosenStageOutlivesItsGameManager) {
    gm->SetNowLevel(7);
    world->Destroy(gm->gameObject());
    Frames(1);
    // With no manager left, Instance has to make a new one, so the 7 can come just from the
    // carried level.
    ASSERT_TRUE(world->FindObjectsOfType<GameManager>(true).empty());
    GameManager* next = GameManager::Instance();
    EXPECT_EQ(next->NowLevel(), 7);

    // A stage picked for the next scene before the old one is unloaded is the one the new scene gets.
    GameManager::SetCarriedLevel(12);
    // The old manager still stands at 7 when it is destroyed; it must not overwrite the 12 chosen
    // in the meantime.
    world->Destroy(next->gameObject());
    Frames(1);
    EXPECT_EQ(GameManager::Instance()->NowLevel(), 12);
}

TEST_F(GameManagerTest, OnlineRevenueGrowsOnInTheNextSceneGameManager) {
    gm->OnlineRevenue = 470;
    Frames(100);
    // About 2 s, the part of a minute that the next manager has to take over along with the 470.
    const float grown = gm->time;
    world->Destroy(gm->gameObject());
    Frames(1);
    GameManager* next = GameManager::Instance();
    Frames(1);
    EXPECT_EQ(next->OnlineRevenue, 470);
    // The new manager has run one frame of 0.02 s on top of the carried time; the tolerance allows
    // for one frame more or less.
    EXPECT_NEAR(next->time, grown + 0.02f, 0.03f);
}

TEST_F(GameManagerTest, TheAdRewardRunsThePendingRewardAndCountsTheAd) {
    // The fixture does not install this port, so finding gm here shows that the manager registers
    // itself.
    EXPECT_EQ(&Port<IGameManagerLink>(*world), static_cast<IGameManagerLink*>(gm));
    // The number of ads lives in the global save data, so the check is for one more than before,
    // not for a fixed count.
    const int adsBefore = SaveData::Instance().adnum;
    int rewards = 0;
    gm->ShowRewardAD([&] { ++rewards; }, adtype::复活);
    EXPECT_EQ(gm->nowtype(), adtype::复活);
    gm->RewardADCallbake();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(SaveData::Instance().adnum, adsBefore + 1);
    world->Destroy(gm->gameObject());
    Frames(1);
    EXPECT_NE(&Port<IGameManagerLink>(*world), static_cast<IGameManagerLink*>(gm));
}

TEST_F(GameManagerTest, FishBowlIncomeAndCameraTuningForwarding) {
    // money 100: 100 × 0.2 + 20 = 40; bowl level 3 adds 15 %.
    EXPECT_DOUBLE_EQ(gm->GetFishBowlAddMoney(0), 40.0);
    SaveData::Instance().BowlLevel2 = 3;
    // 40 × 1.15 = 46. The small tolerance is there because 1.15 has no exact binary form.
    EXPECT_NEAR(gm->GetFishBowlAddMoney_add(0), 46.0, 1e-9);
    gm->SetMoveScale("0.3");  // no weapon yet: nothing to forward to
    gm->InitPlayerController(1);
    gm->SetMoveScale("0.2");
    gm->SetMinYValue("-30");
    auto* aim = gm->gunObj->GetComponent<FakeAimCamera>();
    EXPECT_EQ(aim->tuned["MoveScale"], "0.2");
    EXPECT_EQ(aim->tuned["MinYValue"], "-30");
}

}  // namespace
}  // namespace reef::test
