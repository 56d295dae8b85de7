/*
 * Drives fish through simulated frames and checks how they set up, wander, react to hits, charge,
 * flee, die and change material. Fish come from the fixture's Spawn, which runs set-up before the
 * first frame, so set-up results can be read at once, while movement and delayed effects need
 * Frames to run. What a fish reports to the rest of the game lands in the counters and lists of
 * the fake battle. The last test builds its fish from a template document instead.
 */
#include "src/fishing/BirdBase.h"

#include <glm/gtx/norm.hpp>

#include "engine/render/MeshRenderer.h"
#include "src/creatures/ShootingBase_getparent.h"
#include "src/save/SaveData.h"
#include "tests/src/fishing/FishFixture.h"
#include "tests/support/CaseNames.h"

namespace reef::test {
namespace {

using FishBehaviour = FishTest;

// Tests an axis-aligned box, with half as the distance from the centre to a face. The volume's
// scale is its full size, so callers pass scale times 0.5 for the whole box: 20 wide gives 10 to
// each side. Slack moves each face outwards.
bool Within(const glm::vec3& p, const glm::vec3& centre, const glm::vec3& half, float slack) {
    const glm::vec3 d = glm::abs(p - centre);
    return d.x <= half.x + slack && d.y <= half.y + slack && d.z <= half.z + slack;
}

TEST_F(FishBehaviour, SetUpScalesByTheSpawnSizeAndBuildsTheBody) {
    BirdBase* fish = Spawn(kLionfish, 0.5f);
    const MyEnemyData* row = MyData::GetEnemyDataByID(kLionfish);
    EXPECT_EQ(fish->maxHP(), static_cast<int>(0.5f * static_cast<float>(row->maxHp)));
    EXPECT_EQ(fish->currentHP(), fish->maxHP());
    EXPECT_FLOAT_EQ(fish->_size, 0.5f * row->size);
    EXPECT_EQ(fish->transform()->localScale(), glm::vec3(fish->_size));
    EXPECT_FLOAT_EQ(fish->wanderSpeed, row->speed);
    EXPECT_FLOAT_EQ(fish->swimspeed, 1.0f);
    EXPECT_EQ(fish->state(), AnimalState::wander);
    EXPECT_EQ(fish->staten, fish_state::swim);
    EXPECT_EQ(fish->score(), row->atk);
    EXPECT_EQ(fish->fleeRatio(), row->fleeRatio);
    EXPECT_EQ(fish->attackRatio(), row->attackRatio);
    EXPECT_EQ(fish->chineseName(), row->chineseName);
    EXPECT_EQ(fish->prefabName(), row->name);
    EXPECT_EQ(fish->money(), row->money);
    EXPECT_TRUE(fish->isbird());

    ASSERT_TRUE(fish->model);
    EXPECT_EQ(fish->modelfather.get(), fish->model->gameObject());
    EXPECT_EQ(fish->model->transform()->localPosition(), glm::vec3(0.0f, -0.5f, 0.0f));
    ASSERT_NE(fish->body(), nullptr);
    EXPECT_EQ(fish->body()->name(), "body-model");
    EXPECT_EQ(fish->normalmat(), fish->model->mat());
    // A "Bone001" head bone takes the editor's head object.
    EXPECT_EQ(fish->head->transform()->parent()->gameObject()->name(), "Bone001");
    EXPECT_EQ(fish->head->transform()->localPosition(), glm::vec3(0.0f));
}

TEST_F(FishBehaviour, StartsNearTheVolumeCentreAndWandersInsideIt) {
    std::vector<BirdBase*> fish;
    for (int i = 0; i < 8; ++i) {
        fish.push_back(Spawn(kClownfish));
    }
    Frames(1);
    const glm::vec3 centre(0.0f, 5.0f, 30.0f);
    const glm::vec3 scale(20.0f, 6.0f, 20.0f);
    // The start box is 0.3 of the scale, so 6 units to either side in x and z and 1.8 in y, while
    // targets may use the full half extent of 10, 3 and 10. The slack of 0.03 covers the 0.02
    // units swum in the first frame.
    for (BirdBase* f : fish) {
        // One frame of swimming at 1 unit per second on top of the start point.
        EXPECT_TRUE(Within(f->transform()->position(), centre, scale * 0.3f, 0.03f)) << f->path();
        EXPECT_TRUE(Within(f->nextv3, centre, scale * 0.5f, 0.0f)) << f->path();
        EXPECT_EQ(f->scene.get(), battle->volume.get());
    }
    for (int frame = 0; frame < 200; ++frame) {
        const glm::vec3 before = fish[0]->transform()->position();
        Frames(1);
        EXPECT_NEAR(glm::distance(before, fish[0]->transform()->position()), 1.0f * kStep, 1e-4f)
            << "the resting speed is 1 unit per second";
        EXPECT_TRUE(Within(fish[0]->nextv3, centre, scale * 0.5f, 0.0f));
    }
}

// One hit on a fish with 100 hit points, so power is also the percentage lost. The two ratios are
// shares of health left, and reaching one exactly counts. With atkRatio 60 and fleepRatio 40, a
// power of 50 leaves 50, which is under 60 but above 40, so the fish charges; a power of 60 leaves
// 40, so it flees.
struct HitCase {
    const char* what;
    float atkRatio;
    float fleepRatio;
    int power;  // of 100 hit points
    // True for a direct hit on the body, false for a head hit or splash. Charging needs true;
    // fleeing happens with either value.
    bool hitother;
    fish_state expect;
};

class FishHitRule : public FishTest, public testing::WithParamInterface<HitCase> {};

TEST_P(FishHitRule, PercentageAndHitKindDecideTheReaction) {
    const HitCase& c = GetParam();
    BirdBase* fish = Spawn(kClownfish);
    Frames(1);
    // Thresholds and hit points are overwritten after Spawn, because set-up fills them from the
    // species row.
    fish->atkRatio = c.atkRatio;
    fish->fleepRatio = c.fleepRatio;
    fish->_maxHp = 100;
    fish->SetCurrentHp(100);
    const glm::vec3 oldTarget = fish->nextv3;

    EXPECT_EQ(fish->Attacked(c.power, fish->transform(), c.hitother), c.power);

    EXPECT_EQ(fish->staten, c.expect) << c.what;
    EXPECT_EQ(fish->CurrentHp(), 100 - c.power);
    EXPECT_TRUE(fish->isaddspeed) << "every hit speeds the fish up";
    EXPECT_FLOAT_EQ(fish->currentflyspeed(), fish->fleeSpeed);
    EXPECT_NE(fish->nextv3, oldTarget) << "a new wander point is chosen";
}

// When both ratios are reached, the lower one decides: with 20 and 80, a power of 80 leaves 20 and
// the fish charges, although 80 is reached as well. With equal ratios the charge wins, and a head
// hit, which cannot charge, then leaves the fish swimming instead of making it flee.
INSTANTIATE_TEST_SUITE_P(
    Rules, FishHitRule,
    testing::Values(
        HitCase{"above both thresholds: no change", 60, 40, 30, true, fish_state::swim},
        HitCase{"between: charges on a body hit", 60, 40, 50, true, fish_state::moveToPlayer},
        HitCase{"between: a head hit never charges", 60, 40, 50, false, fish_state::swim},
        HitCase{"at the flee threshold: flees", 60, 40, 60, true, fish_state::moveOutPlayer},
        HitCase{"below the flee threshold, head hit: still flees", 60, 40, 70, false,
                fish_state::moveOutPlayer},
        HitCase{"timid order: flees between", 0, 80, 30, true, fish_state::moveOutPlayer},
        HitCase{"timid order: above both, no change", 0, 80, 10, true, fish_state::swim},
        HitCase{"timid order: at the attack threshold charges on a body hit", 20, 80, 80, true,
                fish_state::moveToPlayer},
        HitCase{"timid order: at the attack threshold a head hit does nothing", 20, 80, 80, false,
                fish_state::swim},
        HitCase{"equal thresholds: charges at the value", 50, 50, 50, true, fish_state::moveToPlayer},
        HitCase{"equal thresholds: below the value still charges, never flees", 50, 50, 70, true,
                fish_state::moveToPlayer},
        HitCase{"equal thresholds: a head hit neither charges nor flees", 50, 50, 70, false,
                fish_state::swim},
        HitCase{"equal thresholds: above the value, no change", 50, 50, 20, true, fish_state::swim}),
    CaseNamer());

// The neighbour is 2 units from the hit fish and the distant one 8. The head hit has to come
// first: once the body hit has set the neighbour's isaddspeed, a check that it is still false
// could no longer pass.
TEST_F(FishBehaviour, OnlyADirectBodyHitStartlesTheNeighbours) {
    const glm::vec3 a(0.0f, 5.0f, 30.0f), near(2.0f, 5.0f, 30.0f), far(0.0f, 5.0f, 38.0f);
    BirdBase* hit = Spawn(kClownfish, 1.0f, &a);
    BirdBase* neighbour = Spawn(kClownfish, 1.0f, &near);
    BirdBase* distant = Spawn(kClownfish, 1.0f, &far);
    Frames(1);

    hit->Attacked(1, hit->transform(), false);
    EXPECT_FALSE(neighbour->isaddspeed) << "a head hit or splash alarms nobody";

    const glm::vec3 oldTarget = neighbour->nextv3;
    const int hpBefore = neighbour->CurrentHp();
    hit->Attacked(1, hit->transform(), true);
    EXPECT_TRUE(neighbour->isaddspeed);
    EXPECT_NE(neighbour->nextv3, oldTarget);
    EXPECT_EQ(neighbour->CurrentHp(), hpBefore) << "neighbours keep their hit points";
    EXPECT_EQ(neighbour->staten, fish_state::swim) << "and their state";
    EXPECT_FALSE(distant->isaddspeed) << "8 units away is out of reach";
}

// The boost lasts 3 seconds and starts at 7 times wanderSpeed. The factor is 6 times the share of
// time left, plus 1: after one frame 6 * 2.98 / 3 + 1 = 6.96, and at half time 6 * 0.5 + 1 = 4.
// Once it is over, the speed is the plain resting 1.0, whatever wanderSpeed is.
TEST_F(FishBehaviour, SpeedBoostFallsLinearlyBackToTheRestingSpeed) {
    BirdBase* fish = Spawn(kLionfish);
    Frames(1);
    const float w = fish->wanderSpeed;
    fish->addspeed(3, 7);
    Frames(1);
    EXPECT_NEAR(fish->swimspeed, w * (6.0f * (3.0f - kStep) / 3.0f + 1.0f), 1e-4f);
    Frames(74);  // 1.5 s in all
    EXPECT_NEAR(fish->swimspeed, w * (6.0f * 0.5f + 1.0f), 1e-3f);
    Frames(76);  // past 3 s
    EXPECT_FALSE(fish->isaddspeed);
    EXPECT_FLOAT_EQ(fish->swimspeed, 1.0f);
}

// The player is at the origin, 6 units in front of the fish. Calling atktoplayer starts the charge
// without a hit; the fish then closes in, reports to the battle and is destroyed when the attack
// lands.
TEST_F(FishBehaviour, AChargingFishAttacksOnceAndIsGone) {
    const glm::vec3 start(0.0f, 0.0f, 6.0f);
    BirdBase* fish = Spawn(kLionfish, 1.0f, &start);
    fish->transform()->LookAt(glm::vec3(0.0f));
    // The handle turns false once the object is destroyed, which the raw fish pointer cannot show.
    // After the last Frames call fish must not be used.
    engine::Ref<engine::GameObject> handle(fish->gameObject());
    fish->atktoplayer();
    int framesToAttack = 0;
    // Stepping one frame at a time stops at the frame of the attack, so speed and distance are
    // read at that moment. The limit of 200 frames, 4 seconds, ends the loop for a fish that never
    // arrives.
    while (battle->attacks == 0 && framesToAttack < 200) {
        Frames(1);
        ++framesToAttack;
    }
    ASSERT_EQ(battle->attacks, 1) << "the fish never reached the player";
    EXPECT_NEAR(fish->swimspeed, fish->wanderSpeed * 7.0f, fish->wanderSpeed * 0.1f)
        << "a charge is about 7x";
    EXPECT_LT(glm::length(fish->transform()->position()), 3.0f);
    EXPECT_EQ(battle->cancels, 1);
    EXPECT_EQ(attackEvents, 0) << "the attack lands 0.2 s later";
    Frames(15);
    EXPECT_FALSE(handle) << "the fish is destroyed when its attack lands";
    EXPECT_EQ(battle->attacks, 1);
    EXPECT_EQ(battle->cancels, 1);
    EXPECT_EQ(attackEvents, 1);
}

// The far edge is the volume's centre plus half its depth, 30 + 20 / 2 = 40, so the fish starts
// half a unit inside it. After 5 frames it still flees; by frame 45 it has crossed the edge and is
// back in swim, while its position is still beyond z 40.
TEST_F(FishBehaviour, AFleeingFishTurnsBackPastTheFarEdge) {
    const glm::vec3 start(0.0f, 5.0f, 39.5f);  // the far edge is at z 40
    BirdBase* fish = Spawn(kClownfish, 1.0f, &start);
    fish->fleeptoplayer();
    Frames(5);
    EXPECT_EQ(fish->staten, fish_state::moveOutPlayer);
    Frames(40);
    EXPECT_EQ(fish->staten, fish_state::swim);
    EXPECT_GT(fish->transform()->position().z, 40.0f);
}

// Follows one death from the blow to the removal of the object. Two fatal hits and a direct Death
// call arrive before the next frame, and the battle's lists must still hold a single entry each.
// Size 0.5 makes the reported value differ from the row's money.
TEST_F(FishBehaviour, AKillIsReportedOnceAndTheBodySinks) {
    const glm::vec3 start(0.0f, 5.0f, 30.0f);
    BirdBase* fish = Spawn(kLionfish, 0.5f, &start);
    engine::Ref<engine::GameObject> handle(fish->gameObject());
    engine::Ref<engine::SphereCollider> headSphere(fish->head->GetComponent<engine::SphereCollider>());
    engine::Transform* firstChild = fish->transform()->GetChild(0);
    engine::Ref<engine::GameObject> firstChildHandle(firstChild->gameObject());
    Frames(1);

    // Two bullets in one frame.
    fish->Attacked(100000, fish->transform(), true);
    EXPECT_EQ(fish->Attacked(100000, fish->transform(), true), 0) << "a dead fish takes nothing";
    fish->Death();

    const int value = static_cast<int>(0.5f * static_cast<float>(MyData::GetEnemyDataByID(kLionfish)->money));
    EXPECT_EQ(fish->state(), AnimalState::die);
    EXPECT_EQ(fish->staten, fish_state::die);
    EXPECT_EQ(fish->CurrentHp(), 0);
    EXPECT_EQ(battle->scores, std::vector<int>{value});
    EXPECT_EQ(battle->deathEvents, std::vector<int>{value});
    EXPECT_EQ(battle->bowlKills, std::vector<int>{kLionfish});
    const auto& collection = SaveData::Instance().Illustrated;
    EXPECT_EQ(std::count(collection.begin(), collection.end(), kLionfish), 1);
    ASSERT_TRUE(fish->rig);

    fish->EnemyFlee();
    EXPECT_EQ(fish->staten, fish_state::die) << "a dead fish ignores the alarm";

    Frames(1);
    EXPECT_FALSE(headSphere) << "the head no longer takes hits";
    EXPECT_FALSE(firstChildHandle);
    const float y = fish->transform()->position().y;
    Frames(50);
    EXPECT_LT(fish->transform()->position().y, y) << "the body sinks";
    // 1 + 50 + 460 frames are 511, or 10.22 seconds, just past the 10 seconds for which the body
    // stays.
    Frames(460);
    EXPECT_FALSE(handle) << "gone 10 s after death";
}

// Calls the alarm directly, without a hit. It changes speed and wander point but leaves the state
// at swim, unlike fleeptoplayer, which moves the fish to moveOutPlayer.
TEST_F(FishBehaviour, AlarmedFishSwimsOnAtFleeSpeed) {
    BirdBase* fish = Spawn(kClownfish);
    Frames(1);
    const glm::vec3 oldTarget = fish->nextv3;
    fish->EnemyFlee();
    EXPECT_FLOAT_EQ(fish->currentflyspeed(), fish->fleeSpeed);
    EXPECT_NE(fish->nextv3, oldTarget);
    EXPECT_EQ(fish->staten, fish_state::swim);
}

// The expected text is one string of three lines. Language 0 yields no name, and its line stays
// there empty, so the numbers keep their places.
struct InfoCase {
    int language;
    int id;
    float size;
    const char* expect;
};

class FishInfo : public FishTest, public testing::WithParamInterface<InfoCase> {};

TEST_P(FishInfo, ReadoutIsNameValueAndDanger) {
    const InfoCase& c = GetParam();
    SaveData::Instance().language = c.language;
    BirdBase* fish = Spawn(c.id, c.size);
    EXPECT_EQ(fish->GetInfo(), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Languages, FishInfo,
                         testing::Values(InfoCase{10, kClownfish, 1.0f, "CLOWNFISH\n100\n0"},
                                         InfoCase{6, kClownfish, 1.0f, "小丑鱼\n100\n0"},
                                         InfoCase{0, kClownfish, 1.0f, "\n100\n0"},
                                         InfoCase{10, kLionfish, 0.5f, "LIONFISH\n190\n25"},
                                         InfoCase{10, kEel, 0.5f, "MORAY EEL\n300\n30"}),
                         [](const testing::TestParamInfo<InfoCase>& info) {
                             const InfoCase& c = info.param;
                             return "language" + std::to_string(c.language) + "_species" +
                                    std::to_string(c.id) + (c.size < 1.0f ? "_small" : "");
                         });

// SkinnedBody holds the shared material that gets swapped, and MeshRenderer reports what is drawn.
// Both are checked after each switch, so a swap that never reached the renderer would fail.
TEST_F(FishBehaviour, NightVisionSwapsTheBodyMaterialAndBackAndTheBodyIsDrawnSo) {
    BirdBase* fish = Spawn(kClownfish);
    auto normal = fish->normalmat();
    ASSERT_NE(normal, nullptr);
    auto* skin = fish->body()->GetComponent<SkinnedBody>();
    auto* drawn = fish->body()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(drawn, nullptr);
    // Its own look: lit, with the species' albedo texture.
    const std::string albedo = normal->GetTexture("_Albedo");
    ASSERT_FALSE(albedo.empty());
    EXPECT_EQ(drawn->material().shader, engine::ShaderKind::Lit);
    EXPECT_EQ(drawn->material().mainTexture(), albedo);
    fish->TurnToNightVisionMode();
    ASSERT_NE(skin->sharedMaterial, normal);
    EXPECT_EQ(skin->sharedMaterial, fish->nightvisionmat()) << "made once";
    EXPECT_EQ(skin->sharedMaterial->GetTexture("_Albedo"), albedo);
    EXPECT_EQ(drawn->material().shader, engine::ShaderKind::NightVision)
        << "what is swapped is what is drawn";
    fish->TurnToNormalMode();
    EXPECT_EQ(skin->sharedMaterial, normal);
    EXPECT_EQ(drawn->material().shader, engine::ShaderKind::Lit);
    EXPECT_EQ(drawn->material().mainTexture(), albedo);
}

}  // namespace
}  // namespace reef::test

namespace reef::test {
namespace {

// Runs the same two set-up calls as Spawn on a copy of a fish loaded from JSON. Set-up must not
// overwrite what the document set, such as fleeSpeed 4.5, and references given by name must lead
// to objects in the copy, not in the prefab.
TEST_F(FishBehaviour, ATemplateDocumentKeepsItsEditorValuesThroughACopy) {
    WriteFile(temp / "assets" / "EnemyPrefab" / "My" / "Examples" / "Lionfish.json", R"({
        "name": "Lionfish",
        "components": [
            {"type": "BirdBase", "fleeSpeed": 4.5, "flyspeedwithflyanispeed": 2, "head": "head",
             "modelfather": "model", "ChangePositionInStart": false},
            {"type": "SphereCollider", "radius": 0.6}],
        "children": [
            {"name": "canvas"},
            {"name": "model"},
            {"name": "head", "components": [{"type": "SphereCollider", "radius": 0.2}]}]})");
    engine::GameObject* prefab = resources->LoadPrefab("EnemyPrefab/My/Examples/Lionfish");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* copy = world->Instantiate(prefab);
    auto* fish = copy->GetComponent<BirdBase>();
    ASSERT_NE(fish, nullptr);
    EXPECT_FLOAT_EQ(fish->fleeSpeed, 4.5f);
    EXPECT_FALSE(fish->ChangePositionInStart);
    ASSERT_TRUE(fish->head);
    EXPECT_EQ(fish->head->transform()->parent(), copy->transform()) << "references point into the copy";

    const MyEnemyData* row = MyData::GetEnemyDataByID(kLionfish);
    fish->SetBirdEnemyData(row->atk, row->fleeRatio, row->attackRatio, row->maxHp, row->id, row->size,
                           static_cast<float>(row->attackRatio), static_cast<float>(row->fleeRatio));
    fish->SetBird(*row, 10, 20, glm::vec3(0.0f), 2, 40, 4, 8, 0, nullptr);
    ASSERT_TRUE(fish->model);
    EXPECT_EQ(fish->model->transform()->parent()->gameObject()->name(), "model");
    // The animator's flyspeed is the current speed times flyspeedwithflyanispeed, which the
    // document sets to 2. The hit below raises the speed to fleeSpeed, so the parameter becomes 2
    // * 4.5 = 9.
    EXPECT_FLOAT_EQ(fish->model->anm->GetFloat("flyspeed"), 2.0f * row->speed);
    Frames(60);
    fish->Attacked(10, fish->transform(), true);
    EXPECT_FLOAT_EQ(fish->model->anm->GetFloat("flyspeed"), 2.0f * 4.5f);
}

}  // namespace
}  // namespace reef::test
