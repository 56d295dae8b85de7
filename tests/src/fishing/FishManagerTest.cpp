/*
 * Checks how FishManager turns a species row into a body: the child object, its list of skinned
 * parts, the shared material and the swim clip. The fixture writes the templates that the rows
 * name, so the normal build finds its pieces; later tests change the row or the lookup folder to
 * take pieces away. A missing body gives null and an error, while a missing texture or clip gives
 * a warning and a usable body.
 */
#include "src/fishing/FishManager.h"

#include "tests/src/fishing/FishFixture.h"

namespace reef::test {
namespace {

using FishManagerTest = FishTest;

TEST_F(FishManagerTest, BuildsTheBodyFromTheRow) {
    const MyEnemyData* row = MyData::GetEnemyDataByID(kLionfish);
    ASSERT_NE(row, nullptr);
    engine::GameObject* father = world->CreateGameObject("father");
    FishModel* built = FishManager::Instance()->addfish(*row, father->transform(), "Animators/Fish");
    ASSERT_NE(built, nullptr);

    EXPECT_EQ(built->transform()->parent(), father->transform());
    EXPECT_EQ(built->transform()->localScale(), glm::vec3(row->modelsize));
    EXPECT_EQ(FishManager::Instance()->model.get(), built);

    // Breadth first: the root, then its children in order, then grandchildren.
    ASSERT_EQ(built->randerlist.size(), 3u);
    // The template lists Bone001 before tail, but the bone has no skin of its own and is skipped;
    // its fin is a grandchild and so comes after tail.
    EXPECT_EQ(built->randerlist[0]->gameObject()->name(), "body-model");
    EXPECT_EQ(built->randerlist[1]->gameObject()->name(), "tail");
    EXPECT_EQ(built->randerlist[2]->gameObject()->name(), "fin");
    EXPECT_EQ(built->rander(), built->randerlist[0].get());

    auto material = built->mat();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader, "toutie");
    EXPECT_EQ(material->GetTexture("_Albedo"),
              "EnemyPrefab/My/fish/" + row->name + "/" + FishManager::FirstPart(row->img));
    EXPECT_FLOAT_EQ(material->GetFloat("_jinshudu"), -0.2f);
    EXPECT_FLOAT_EQ(material->GetFloat("_gaoguangdu"), 0.05f);
    EXPECT_FLOAT_EQ(material->GetFloat("_tietuliangdu"), 1.3f);
    for (const auto& part : built->randerlist) {
        EXPECT_EQ(part->sharedMaterial, material) << "every part shares the body material";
    }

    // Clips "1" and "2" are the row's swim clip (1.5 s in the fixture).
    ASSERT_TRUE(built->anm);
    EXPECT_FLOAT_EQ(built->anm->GetCurrentAnimatorStateInfo(0).length, 1.5f);
    EXPECT_FLOAT_EQ(FishManager::Instance()->anm_.length, 1.5f);
}

TEST_F(FishManagerTest, FirstPartCutsAtTheFirstDot) {
    EXPECT_EQ(FishManager::FirstPart("Clownfish-skin.json"), "Clownfish-skin");
    EXPECT_EQ(FishManager::FirstPart("a.b.c"), "a");
    EXPECT_EQ(FishManager::FirstPart("plain"), "plain");
    EXPECT_EQ(FishManager::FirstPart(""), "");
}

TEST_F(FishManagerTest, MissingPiecesAreLoggedAndDoNotStopTheGame) {
    engine::LogCapture capture;
    engine::GameObject* father = world->CreateGameObject("father");

    // Copies the row, so that the changed name does not reach the shared table.
    MyEnemyData noBody = *MyData::GetEnemyDataByID(kClownfish);
    noBody.skin = "NoSuchSkin.json";
    EXPECT_EQ(FishManager::Instance()->addfish(noBody, father->transform(), "Animators/Fish"), nullptr);
    EXPECT_GE(capture.Count(engine::LogLevel::Error, "NoSuchSkin"), 1);

    MyEnemyData noTexture = *MyData::GetEnemyDataByID(kClownfish);
    noTexture.img = "Missing.png";
    noTexture.swim = "NoClip.json";
    FishModel* built = FishManager::Instance()->addfish(noTexture, father->transform(), "Animators/Fish");
    ASSERT_NE(built, nullptr);
    // An absent image leaves the texture name empty rather than naming a file that does not exist.
    EXPECT_EQ(built->mat()->GetTexture("_Albedo"), "");
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Missing"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "NoClip"), 1);
    EXPECT_FLOAT_EQ(built->anm->GetCurrentAnimatorStateInfo(0).length, 1.0f);

    // This overload looks the row up by id; an unknown id gives null and one error that names it.
    EXPECT_EQ(FishManager::Instance()->addfish(99999, father->transform(), "Animators/Fish"), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "99999"), 1);
}

TEST_F(FishManagerTest, AFishWithoutABodyStillSwimsAndCanBeKilled) {
    // The shipped assets hold a body for every row, so the lookup is sent to a folder with none.
    FishManager::Instance()->modelurl = "EnemyPrefab/My/missing/";
    engine::LogCapture capture;
    // Spawn runs the whole set-up, so the body is looked up and missed in this call; the folder
    // has to be changed before it.
    BirdBase* fish = Spawn(kClownfish);
    EXPECT_FALSE(fish->model);
    EXPECT_GE(capture.Count(engine::LogLevel::Error, "was not made"), 1);
    Frames(10);
    // The kill runs without a model and must still reach the battle as one score.
    fish->Attacked(1000, fish->transform(), true);
    EXPECT_EQ(fish->state(), AnimalState::die);
    EXPECT_EQ(battle->scores.size(), 1u);
}

}  // namespace
}  // namespace reef::test
