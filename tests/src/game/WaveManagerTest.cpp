// Spawning a stage: the draw, the small creatures, the stage goal, the health
// multiplier, missing templates and the attack callback.

#include <cmath>

#include "engine/particles/ParticleSystem.h"
#include "src/game/cloud_behav.h"
#include "tests/src/game/GameFixture.h"

namespace reef::test {
namespace {

// Row 0 is the only creature a weak stage can spawn; row 1 fits but has no
// creature flag; row 2 is too strong for atkMax 1.
const std::vector<EnemyRow> kRows = {
    {0, 1, true, 100, 1000, "Alpha"},
    {1, 1, false, 100, 1000, "Ghost"},
    {2, 50, true, 500, 1000, "Brute"},
};

// Adds no SetUp step of its own, because the tests need different tables and call MakeStage
// themselves.
class WaveManagerTest : public GameTest {};

TEST_F(WaveManagerTest, ThreeSlotsOfOneSpeciesGiveThreeFullSizeCreaturesAndTheScaledGoal) {
    MakeStage({kRows[0], kRows[2]});
    bool sawLittle = false;
    // Several seeds are tried so that the rules are checked over many different draws. The seeds
    // are fixed, so the result does not change between runs.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const Spawned s = Respawn(1, seed);
        EXPECT_EQ(s.full, 3);
        EXPECT_FALSE(s.twoLittleInARow);
        // 3 × 100 × 1.5: the small ones add nothing.
        EXPECT_EQ(waves->sumAttack, 450);
        // Small creatures are a matter of chance, so one stage without them is fine. Over 40
        // stages, even a single 40 % draw per stage would miss each time with a chance of 0.6^40,
        // about one in a billion.
        sawLittle = sawLittle || s.little > 0;
        for (BirdBase* fish : s.all) {
            EXPECT_EQ(fish->_id, 0) << "the strong row never fits stage 1";
        }
    }
    EXPECT_TRUE(sawLittle) << "40 stages without one small creature: the 40 % draw is not running";
}

TEST_F(WaveManagerTest, SmallCreaturesAreScaledDownNamedAndNeverConsecutive) {
    // Stage 1 gets 12 slots, which leaves many gaps where two small creatures could follow each
    // other.
    MakeStage({kRows[0]}, {{1, {1, 12, 1.0f}}});
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const Spawned s = Respawn(1, seed);
        // Small creatures come on top of the slots, so the full-size count stays at 12 however
        // many of them appear.
        EXPECT_EQ(s.full, 12);
        EXPECT_FALSE(s.twoLittleInARow);
        // Takes the scale of the first full-size creature as the measure. If there were none, the
        // 0 would make the ratio below infinite and fail its upper bound.
        const float fullScale = [&] {
            for (BirdBase* f : s.all) {
                if (f->gameObject()->name() == "Alpha")
                    return f->transform()->localScale().x;
            }
            return 0.0f;
        }();
        for (BirdBase* f : s.all) {
            if (f->gameObject()->name() == "Alphalittle") {
                const float ratio = f->transform()->localScale().x / fullScale;
                // Small creatures range from half to full scale; the 1e-4 on both bounds absorbs
                // float rounding.
                EXPECT_GE(ratio, 0.5f - 1e-4f);
                EXPECT_LE(ratio, 1.0f + 1e-4f);
            }
        }
    }
}

TEST_F(WaveManagerTest, ARowWithoutTheCreatureFlagUsesASlotAndSpawnsNothing) {
    // Both rows have attack 1 and fit the stage, so either can be drawn for a slot. Row 1 lacks
    // the creature flag.
    MakeStage({kRows[0], kRows[1]});
    int fewerThanThree = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const Spawned s = Respawn(1, seed);
        EXPECT_LE(s.full, 3);
        // The goal follows the creatures that came: with one of three slots lost it is 2 × 100 ×
        // 1.5 = 300 instead of 450.
        EXPECT_EQ(waves->sumAttack, static_cast<int>(s.full * 100 * 1.5f));
        for (BirdBase* fish : s.all) {
            EXPECT_EQ(fish->_id, 0);
        }
        // Counts the stages that lost a slot. If a flagless draw were simply repeated, each stage
        // would reach 3 and this would stay 0.
        fewerThanThree += s.full < 3 ? 1 : 0;
    }
    EXPECT_GT(fewerThanThree, 0) << "draws of the flagless row never used up a slot";
}

TEST_F(WaveManagerTest, AStageNoRowFitsEndsAndSpawnsNothing) {
    // Stage 5 allows attack 1 at most, and the one row in the table has 50.
    MakeStage({kRows[2]}, {{5, {1, 3, 1.5f}}});
    engine::LogCapture logs;
    Spawn(5, 7);
    EXPECT_TRUE(waves->GetAllEnemy().empty());
    EXPECT_EQ(waves->sumAttack, 0);
    // One error for the whole stage, although it has three slots to fill.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "atk at most 1"), 1);
}

TEST_F(WaveManagerTest, HealthGrowsThreefoldEveryTwentyStagesAndStaysBounded) {
    struct Case {
        int stage;
        double maxHp;
    };
    // 0.1 × 1000 × 3^⌊(stage − 1) / 20⌋; stage 900 (made past the table) would be 3^44 × 100.
    const Case cases[] = {{1, 100},  {20, 100}, {21, 300},
                          {40, 300}, {41, 900}, {900, WaveManager::kMaxHealth}};
    MakeStage({kRows[0]},
              {{1, {1, 6, 1}}, {20, {1, 6, 1}}, {21, {1, 6, 1}}, {40, {1, 6, 1}}, {41, {1, 6, 1}}});
    // The cases sit on both sides of each step: stage 20 gives ⌊19 / 20⌋ = 0 and 100 health, stage
    // 21 gives ⌊20 / 20⌋ = 1 and 300, stage 41 gives 2 and 900. For stage 900 the formula would
    // give about 10^23, far beyond an int, so the upper limit applies.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const Spawned s = Respawn(c.stage, 3);
        ASSERT_GT(s.full, 0);
        for (BirdBase* fish : s.all) {
            // The exact figure is checked on full-size creatures alone; for small ones it is
            // enough that they have health at all.
            if (fish->gameObject()->name() == "Alpha") {
                EXPECT_EQ(fish->maxHP(), static_cast<int>(c.maxHp));
            }
            // A product that overflowed on its way to an int could come out as zero or negative,
            // which this would catch.
            EXPECT_GT(fish->maxHP(), 0);
        }
    }
}

TEST_F(WaveManagerTest, AMissingTemplateFallsBackToZeroAndWithoutZeroTheCreatureIsSkipped) {
    {
        MakeStage({kRows[0]}, {}, {"Alpha"}, true);
        Spawn(1, 5);
        const Spawned s = Census();
        EXPECT_EQ(s.full, 3);
        for (BirdBase* fish : s.all) {
            // Compares the first character because a small creature's name has "little" added,
            // giving 0little.
            EXPECT_EQ(fish->gameObject()->name().substr(0, 1), "0");
            EXPECT_EQ(fish->_id, 0) << "the fallback template still carries the drawn row";
        }
    }
    // Run by hand to get an empty temporary folder. The first half wrote the fallback template 0
    // there, and it would still be found in the second half. TearDown and SetUp stay paired, as
    // the test framework calls TearDown once more at the end.
    TearDown();
    SetUp();
    {
        MakeStage({kRows[0]}, {}, {"Alpha"}, false);
        engine::LogCapture logs;
        Spawn(1, 5);
        EXPECT_TRUE(waves->GetAllEnemy().empty());
        // 3 × 100 × 1.5 = 450 although no creature exists, so the goal does not depend on the
        // templates.
        EXPECT_EQ(waves->sumAttack, 450) << "the goal is summed from the rows drawn, as before";
        EXPECT_GE(logs.Count(engine::LogLevel::Error, "neither creature template"), 3);
        // No check follows; the frames just have to run with an empty stage.
        Frames(3);
    }
}

TEST_F(WaveManagerTest, ASpawnedCreatureIsPlacedAroundTheStandAndFreeWeaponOfferFollows) {
    MakeStage({kRows[0]});
    // Moved before the spawn, because the creatures take the stand's position as their centre at
    // that moment.
    stand->SetPosition(glm::vec3(4, 0, 2));
    Spawn(1, 11);
    EXPECT_EQ(stagePanel.offers, 1);
    for (BirdBase* fish : Census().all) {
        // The default stage distance is 18, and creatures may roam 5 to either side of it, from 13
        // to 23.
        EXPECT_EQ(fish->minLength, 18 - 5);
        EXPECT_EQ(fish->maxLength, 18 + 5);
        EXPECT_EQ(fish->centerPos, glm::vec3(4, 0, 2));
        EXPECT_TRUE(fish->gameObject()->activeInHierarchy());
        EXPECT_TRUE(fish->attackEvent != nullptr);
    }
    Frames(5);
}

TEST_F(WaveManagerTest, CreaturesSwimInABandAtTheStagesDistanceAheadOfTheStand) {
    // The expected centre is the stand moved by dir along its yaw: 15 at 30 degrees gives x 7.5
    // and z -20 + 13. The expected width is 1.2 × dir up to the scene's 40, so 15 gives 18, 20
    // gives 24, and 40 gives 40 instead of 48. Height and y come from the scene and not from the
    // stand, and the depth is 10 in each case.
    struct Case {
        const char* what;
        glm::vec3 stand;
        float yaw;
        int dir;
        glm::vec3 centre;  // of the band the volume becomes
        glm::vec3 size;
    } cases[] = {
        {"straight ahead", {0, 3, -20}, 0, 20, {0, 5, 0}, {24, 8, 10}},
        {"a turned stand", {0, 3, -20}, 30, 15, {7.5f, 5, -20 + 15 * 0.8660254f}, {18, 8, 10}},
        // Wider than the scene allows at this distance: as wide as the scene.
        {"far", {0, 3, -20}, 0, 40, {0, 5, 20}, {40, 8, 10}},
        // Turned towards a side: narrower, so it stays on the stand's line.
        {"far and turned",
         {0, 3, -20},
         20,
         40,
         {40 * 0.3420201f, 5, -20 + 40 * 0.9396926f},
         {2 * (20 - 40 * 0.3420201f), 8, 10}},
        // Past the scene's far end: the band slides back inside it.
        {"beyond the scene", {0, 3, -20}, 0, 60, {0, 5, 25}, {40, 8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage for each case is needed because the spawn turns the scene volume itself into
        // the band. A second spawn in the same world would start from the band of the case before.
        MakeStage({kRows[0]}, {{1, StageRow{1, 3, 1.0f, c.dir}}});
        // The scene's own volume: 40 wide, 8 high, from z = -20 to 30.
        waves->scenesize_->SetPosition(glm::vec3(0, 5, 5));
        waves->scenesize_->SetLocalScale(glm::vec3(40, 8, 50));
        stand->SetPosition(c.stand);
        stand->SetEulerAngles(glm::vec3(0, c.yaw, 0));
        Spawn(1, 3);
        // The same transform that was set as the scene's volume above now holds the band.
        const glm::vec3 centre = waves->scenesize_->position();
        const glm::vec3 size = waves->scenesize_->lossyScale();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(centre[axis], c.centre[axis], 1e-3f) << axis;
            EXPECT_NEAR(size[axis], c.size[axis], 1e-3f) << axis;
        }
        // The creatures start inside the band, at about the stage's distance.
        Frames(1);
        // The 0.3 on both sides keeps creatures in the middle 60 % of the band: for a band 24 wide
        // and 10 deep, at most 7.2 from the centre in x and 3 in z.
        for (BirdBase* fish : Census().all) {
            const glm::vec3 p = fish->transform()->position();
            EXPECT_LE(std::abs(p.z - centre.z), 0.3f * size.z + 1e-3f);
            EXPECT_LE(std::abs(p.x - centre.x), 0.3f * size.x + 1e-3f);
        }
    }
}

TEST_F(WaveManagerTest, TheAttackCallbackKillsThePlayerOnce) {
    MakeStage({kRows[0]});
    Spawn(1, 2);
    // The callback needs a weapon in hand, since the death is played through its aim camera. The
    // gun object exists right after this call, so no frames have to run.
    gm->InitPlayerController(1);
    auto* aim = gm->gunObj->GetComponent<FakeAimCamera>();
    // Set by hand, because the normal start of a battle is not run here.
    gm->gameState = GameState::Battle;
    engine::LogCapture logs;
    const std::function<void()> callback = waves->AttackCallback();
    callback();
    EXPECT_EQ(gm->gameState, GameState::Die);
    EXPECT_EQ(screen.stopOtherPop, 1);
    // The fake camera has just stored the exit action, so the failure event is still to come;
    // running the stored action below sets it off.
    ASSERT_EQ(aim->exits.size(), 1u);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "游戏结束"), 1);

    // A second creature landing its attack after the death changes nothing.
    callback();
    EXPECT_EQ(screen.stopOtherPop, 1);
    EXPECT_EQ(aim->exits.size(), 1u);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "游戏结束"), 1);

    // The tilt's end runs GameFailure.
    int failures = 0;
    gm->GameFailure += CallBack<>::FromFunction([&] { ++failures; });
    aim->exits.front()();
    EXPECT_EQ(failures, 1);
}

TEST_F(WaveManagerTest, NotRenderSceneBlanksTheSceneCameraAndDoRenderSceneRestoresIt) {
    MakeStage({kRows[0]});
    // The mask is taken when the wave manager is enabled.
    world->DestroyImmediate(waves->gameObject());
    // Just four bits are set, so a restore to zero or to a full mask would not pass for this
    // value.
    camera->cullingMask = 0x0fu;
    // The fixture's pointer referred to the destroyed manager, so it is replaced here. No volume
    // is set, as this test spawns nothing.
    waves = world->CreateGameObject("WaveManager")->AddComponent<WaveManager>();
    engine::GameObject* lightObject = world->CreateGameObject("light");
    auto* light = lightObject->AddComponent<engine::Light>();
    waves->lights.push_back(light);
    waves->NotRenderScene();
    EXPECT_EQ(camera->cullingMask, 0u);
    EXPECT_FALSE(light->enabled());
    waves->DoRenderScene();
    EXPECT_EQ(camera->cullingMask, 0x0fu);
    EXPECT_TRUE(light->enabled());
    waves->NotRenderScene();
    // Done while the scene is blanked, so the mask has to come back without a call to
    // DoRenderScene.
    waves->gameObject()->SetActive(false);
    EXPECT_EQ(camera->cullingMask, 0x0fu) << "disabling the wave manager gives the camera its mask back";
}

TEST_F(WaveManagerTest, CloudsFillTheBankAndGiveTheirPlaceBackWhenTheyDriftOut) {
    MakeStage({kRows[0]});
    auto cloudDoc = std::make_shared<const engine::Json>(
        Json{{"name", "cloud"}, {"components", {{{"type", "ParticleSystem"}}, {{"type", "cloud_self"}}}}});
    engine::GameObject* cloudTemplate = world->CreateAsset(cloudDoc, "Prefabs/Particle/TestCloud");
    engine::GameObject* bankObject = world->CreateGameObject("Clouds");
    // The bank fills itself on activation, so the templates and the cluster size have to be set
    // first.
    bankObject->SetActive(false);
    auto* bank = bankObject->AddComponent<cloud_behav>();
    // The same template in all three places, so each cloud has the same components whichever one
    // is picked.
    bank->cloud_1 = bank->cloud_2 = bank->cloud_3 = cloudTemplate;
    bank->clusterx = 20;
    bank->clustery = 5;
    bank->clusterz = 20;
    bankObject->SetActive(true);
    // Checked before any frame has run: the ten clouds are made by the activation itself.
    EXPECT_EQ(bank->cloud_count_cur, 10);
    EXPECT_EQ(bankObject->transform()->childCount(), 10);
    auto* particles =
        bankObject->transform()->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>();
    EXPECT_GE(particles->startSize.min, 900.0f);
    EXPECT_LT(particles->startSize.min, 2500.0f);

    // Clouds move 0.1 along x a frame: within 200 frames every first cloud has
    // left, and one enters at x = 10 every 3 s while there is room.
    bool sawNewCloud = false;
    for (int frame = 1; frame <= 400; ++frame) {
        // Taken before the frame, so a rise within that one frame shows a cloud coming in even
        // though others leave over time.
        const int before = bank->cloud_count_cur;
        Frames(1);
        // The counter must match the real children after each frame. If it missed a departure, the
        // bank would believe itself full and take in no more clouds.
        ASSERT_EQ(bank->cloud_count_cur, bankObject->transform()->childCount()) << "frame " << frame;
        ASSERT_LE(bank->cloud_count_cur, 10);
        sawNewCloud = sawNewCloud || bank->cloud_count_cur > before;
    }
    // 400 frames are 8 s. The first ten have all left by then, and at one newcomer every 3 s the
    // bank cannot have filled up again.
    EXPECT_LT(bank->cloud_count_cur, 10);
    EXPECT_TRUE(sawNewCloud);
}

}  // namespace
}  // namespace reef::test
