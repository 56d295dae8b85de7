/*
 * Checks the reactions particular to individual sea creatures, mostly by calling Attacked directly
 * and then reading hit points, flags and the spawn list. Most tests spawn a creature through the
 * shared fixture and run one frame first, so that its start-up work is over before the first hit;
 * further frames are stepped by hand where a reaction needs time. Offspring are checked from two
 * sides: the requests recorded in battle->spawned and the live objects found in the world.
 */
#include "tests/src/fishing/FishFixture.h"

#include "src/creatures/ShootingBase_getparent.h"
#include "src/fishing/Bird_box.h"

namespace reef::test {
namespace {

using FishSpecies = FishTest;

// The parameter is a species id, so one test body covers both shelled species.
class ShellHit : public FishTest, public testing::WithParamInterface<int> {};

TEST_P(ShellHit, TheShellTakesNoDamageButStillStartles) {
    const int id = GetParam();
    // The two arms are pointers to different classes, so one is cast to BirdBase* and the other
    // then converts to it by itself.
    BirdBase* fish =
        id == kNautilus ? static_cast<BirdBase*>(Spawn<Fish_Nautilus>(id)) : Spawn<Fish_SeaTurtle>(id);
    Frames(1);
    engine::Transform* shell = fish->transform()->Find("modelfather/body-model/shell/body");
    ASSERT_NE(shell, nullptr);
    // The shell collider forwards to the fish and counts as its body.
    auto* forwarder = shell->gameObject()->GetComponent<ShootingBase_getparent>();
    ASSERT_NE(forwarder, nullptr);
    EXPECT_EQ(forwarder->owner(), fish);
    EXPECT_EQ(shell->gameObject()->tag(), "Bird");
    EXPECT_EQ(fish->GetComponent<engine::SphereCollider>(), nullptr) << "the fish's own collider gives way";

    // Down to 60 %: at or below the 70 % / 80 % flee threshold of both rows.
    fish->SetCurrentHp(fish->maxHP() * 60 / 100);
    // Read back rather than calculated, so the checks below do not depend on how the 60 % was
    // rounded.
    const int hp = fish->CurrentHp();
    forwarder->Attacked(50, shell, true);
    EXPECT_EQ(fish->CurrentHp(), hp);
    EXPECT_TRUE(fish->isaddspeed);
    EXPECT_EQ(fish->staten, fish_state::moveOutPlayer);

    engine::Transform* fin = fish->transform()->Find("modelfather/body-model/Bone001/fin");
    ASSERT_NE(fin, nullptr);
    // The same power on a fin, given straight to the fish. hp still dates from before the shell
    // hit, so a loss of exactly 50 also shows that the shell hit cost nothing.
    fish->Attacked(50, fin, false);
    EXPECT_EQ(fish->CurrentHp(), hp - 50) << "anywhere else hurts";
}

INSTANTIATE_TEST_SUITE_P(Shelled, ShellHit, testing::Values(kNautilus, kSeaTurtle),
                         [](const testing::TestParamInfo<int>& info) {
                             // Test name suffixes may hold letters, digits and underscores, hence
                             // sea_turtle without a space or hyphen.
                             return info.param == kNautilus ? "nautilus" : "sea_turtle";
                         });

TEST_F(FishSpecies, ALargeSunfishShedsASmallOneOnEveryHit) {
    const glm::vec3 at(3.0f, 4.0f, 25.0f);
    auto* sunfish = Spawn<Fish_OceanSunfish>(kSunfish, 1.0f, &at);
    Frames(1);
    // Two hits of power 1 leave the sunfish alive, which keeps shedding on a hit apart from the
    // killing hit tested further down.
    sunfish->Attacked(1, sunfish->transform(), false);
    sunfish->Attacked(1, sunfish->transform(), false);
    ASSERT_EQ(battle->spawned.size(), 2u);
    for (const auto& s : battle->spawned) {
        EXPECT_EQ(s.id, kSunfish);
        EXPECT_FLOAT_EQ(s.size, 0.2f);
        EXPECT_FALSE(s.count) << "offspring do not count towards the goal";
    }
    auto fish = world->FindObjectsOfType<Fish_OceanSunfish>();
    ASSERT_EQ(fish.size(), 3u);
    // The order of the search result is not relied on: if fish[1] is the large one, fish[2] must
    // be small, otherwise fish[1] is.
    Fish_OceanSunfish* small = fish[1] == sunfish ? fish[2] : fish[1];
    EXPECT_FALSE(small->ChangePositionInStart);
    EXPECT_EQ(small->transform()->position(), sunfish->transform()->position());

    sunfish->Attacked(1000000, sunfish->transform(), true);
    EXPECT_EQ(battle->spawned.size(), 3u) << "the killing hit sheds one too";
    sunfish->Attacked(1, sunfish->transform(), true);
    EXPECT_EQ(battle->spawned.size(), 3u) << "a dead sunfish sheds nothing";

    small->Attacked(1, small->transform(), true);
    EXPECT_EQ(battle->spawned.size(), 3u) << "small ones never shed";
}

TEST_F(FishSpecies, ALargeJellyfishSplitsOnceIntoTwoThatDoNotSplit) {
    auto* jelly = Spawn<Fish_Jellyfish>(kJellyfish);
    ASSERT_TRUE(jelly->model);
    EXPECT_FLOAT_EQ(jelly->model->anm->speed, 0.5f);
    // The handle reads empty once the object is destroyed. The plain jelly pointer must not be
    // used after the frame below.
    engine::Ref<engine::GameObject> handle(jelly->gameObject());
    Frames(1);
    // A killing hit, a second one and a direct Death call all arrive before the next frame.
    // Together they may give two halves and one score, not two or three sets.
    jelly->Attacked(1000000, jelly->transform(), true);
    jelly->Attacked(1000000, jelly->transform(), true);
    jelly->Death();
    ASSERT_EQ(battle->spawned.size(), 2u);
    EXPECT_FLOAT_EQ(battle->spawned[0].size, 0.5f);
    EXPECT_FALSE(battle->spawned[1].count);
    EXPECT_EQ(battle->scores.size(), 1u);
    Frames(1);
    EXPECT_FALSE(handle) << "the large one is gone at once";

    auto halves = world->FindObjectsOfType<Fish_Jellyfish>();
    ASSERT_EQ(halves.size(), 2u);
    halves[0]->Attacked(1000000, halves[0]->transform(), true);
    EXPECT_EQ(battle->spawned.size(), 2u);
    EXPECT_EQ(halves[0]->state(), AnimalState::die);
}

TEST_F(FishSpecies, AChargingPufferCrawlsAtAboutAThirdOfItsSpeed) {
    auto* puffer = Spawn<Fish_Puffer>(kPuffer);
    ASSERT_TRUE(puffer->model);
    EXPECT_EQ(puffer->model->anm->controllerPath(), "Animators/Puffer");
    Frames(1);
    puffer->atktoplayer();
    Frames(20);
    EXPECT_NEAR(puffer->swimspeed, 0.3f * puffer->wanderSpeed, 0.01f);
    EXPECT_NEAR(puffer->maxaddspeedtime, 6.0f, 1e-6f) << "three times as long";
}

TEST_F(FishSpecies, AHitEelDivesThenComesBackUp) {
    const glm::vec3 at(0.0f, 2.0f, 30.0f);
    auto* eel = Spawn<Fish_Eel>(kEel, 1.0f, &at);
    engine::GameObject* effectObject = world->CreateGameObject("par", eel->transform());
    // Inactive while the particle system is added, so playOnAwake is off before the system can
    // wake; otherwise the effect could already be playing and the wait below would prove nothing.
    effectObject->SetActive(false);
    auto* effect = effectObject->AddComponent<engine::ParticleSystem>();
    effect->playOnAwake = false;
    effectObject->SetActive(true);
    eel->par = effect;
    Frames(1);
    EXPECT_FLOAT_EQ(eel->behittimelong, 8.0f);

    eel->Attacked(1, eel->transform(), true);
    EXPECT_TRUE(eel->behit);
    const glm::vec3 here = eel->transform()->position();
    EXPECT_EQ(eel->nextv3, glm::vec3(here.x, here.y - 100.0f, here.z)) << "straight down";

    int frames = 0;
    // The limit of 400 frames lets a dive that never reaches the floor fail the next check instead
    // of hanging.
    while (!effect->isPlaying() && frames < 400) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(effect->isPlaying()) << "the floor effect plays on reaching y 0";
    EXPECT_LE(eel->transform()->position().y, 0.0f);
    // Brings the total since the hit to 405 frames however long the dive took: after 60 frames of
    // waiting, 345 more are run.
    Frames(400 - frames + 5);
    EXPECT_FALSE(eel->behit);
    EXPECT_FLOAT_EQ(eel->nextv3.y, 3.0f);
}

TEST_F(FishSpecies, ASquidInksOnEveryHit) {
    auto* squid = Spawn<Fish_Squid>(kSquid);
    engine::GameObject* inkObject = world->CreateGameObject("ink", squid->transform());
    inkObject->SetActive(false);
    auto* ink = inkObject->AddComponent<engine::ParticleSystem>();
    ink->playOnAwake = false;
    inkObject->SetActive(true);
    squid->beatk = ink;
    Frames(1);
    // Quiet after a whole frame, so the ink seen below comes from the hit and not from start-up.
    EXPECT_FALSE(ink->isPlaying());
    squid->Attacked(1, squid->transform(), false);
    EXPECT_TRUE(ink->isPlaying());
}

TEST_F(FishSpecies, ABoxPassesThePowerOn) {
    auto* box = world->CreateGameObject("box")->AddComponent<Bird_box>();
    EXPECT_EQ(box->Attacked(42, box->transform(), true), 42);
}

}  // namespace
}  // namespace reef::test
