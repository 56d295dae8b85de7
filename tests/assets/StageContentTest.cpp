// The shipped stage content against the code that reads it: every creature
// template and body, the three stage scenes and the bullet meshes they list.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "src/GameTypes.h"
#include "src/creatures/ShootingBase_getparent.h"
#include "src/data/MyData.h"
#include "src/fishing/BirdBase.h"
#include "src/fishing/Fish_Eel.h"
#include "src/fishing/Fish_Jellyfish.h"
#include "src/fishing/Fish_Nautilus.h"
#include "src/fishing/Fish_OceanSunfish.h"
#include "src/fishing/Fish_Puffer.h"
#include "src/fishing/Fish_SeaTurtle.h"
#include "src/fishing/Fish_Squid.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/game/cloud_behav.h"
#include "src/game/cloud_self.h"
#include "src/save/SaveData.h"
#include "src/save/SaveManager.h"
#include "src/shooting/LoadData.h"
#include "src/shooting/PlayerPointReset.h"

namespace reef::test {
namespace {

namespace fs = std::filesystem;

// A frame is 0.02 s, so Frames(100) asks the world for two seconds of play.
constexpr double kStep = 1.0 / 50.0;
constexpr int kFishLayer = 9;

// The species class a template must carry, by the row's englishName; every
// other row is a plain BirdBase.
std::string SpeciesClass(const BirdBase* fish) {
    // dynamic_cast also accepts classes derived from the one named, and a null fish fails every
    // cast and ends up as "BirdBase". That is why the caller asserts the pointer before it asks
    // for the class.
    if (dynamic_cast<const Fish_Eel*>(fish))
        return "Fish_Eel";
    if (dynamic_cast<const Fish_Jellyfish*>(fish))
        return "Fish_Jellyfish";
    if (dynamic_cast<const Fish_Nautilus*>(fish))
        return "Fish_Nautilus";
    if (dynamic_cast<const Fish_OceanSunfish*>(fish))
        return "Fish_OceanSunfish";
    if (dynamic_cast<const Fish_Puffer*>(fish))
        return "Fish_Puffer";
    if (dynamic_cast<const Fish_SeaTurtle*>(fish))
        return "Fish_SeaTurtle";
    if (dynamic_cast<const Fish_Squid*>(fish))
        return "Fish_Squid";
    // A species class not tested above lands here too. A new one has to be added both here and to
    // the table in ExpectedClass: when it is missing from both, its template still passes as a
    // plain BirdBase.
    return "BirdBase";
}

// Looks the name up by exact, case-sensitive match, so "Squid" gives "Fish_Squid" while a row
// renamed to "squid" would be expected to be a BirdBase.
std::string ExpectedClass(const std::string& englishName) {
    static const std::vector<std::pair<std::string, std::string>> species = {
        {"Moray Eel", "Fish_Eel"},     {"Jellyfish", "Fish_Jellyfish"},
        {"Nautilus", "Fish_Nautilus"}, {"Ocean Sunfish", "Fish_OceanSunfish"},
        {"Pufferfish", "Fish_Puffer"}, {"Sea Turtle", "Fish_SeaTurtle"},
        {"Squid", "Fish_Squid"}};
    for (const auto& [name, cls] : species) {
        if (name == englishName)
            return cls;
    }
    return "BirdBase";
}

// Shots are aimed at the middle of the collider's bounds and not at its object's position, because
// a collider's shape may sit away from the object's origin.
glm::vec3 WorldCentre(const engine::Collider& collider) {
    return collider.bounds().center();
}

// Gives each test its own world, resources and save directory. Save data, the save flag and the
// carried level are static and outlive the world, so SetUp and TearDown have to put them back, or
// one test would leak into the next.
class StageContent : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory. Tests within one process reuse the path one after another, since TearDown
        // removes it.
        temp = fs::temp_directory_path() / ("reef_content_" + std::to_string(::getpid()));
        fs::create_directories(temp);
        SaveData::ResetInstance();
        SaveManager::donsave = true;
        world = std::make_unique<engine::World>();
        // A fixed seed makes the world's random draws the same on every run, so a failure can be
        // repeated.
        world->random().InitState(77);
        auto& registry = world->registry();
        // Types are registered before any template is loaded, because templates name their
        // components by type and the registry has to know them by then.
        engine::RegisterPhysicsTypes(registry);
        engine::RegisterAnimTypes(registry);
        engine::RegisterRenderTypes(registry);
        RegisterGameTypes(registry);
        resources = std::make_unique<engine::Resources>(
            *world, std::vector<fs::path>{REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR});
        world->SetResources(resources.get());
        world->Service<engine::Environment>().paths.persistentData = temp;
        // The data tables are read through the resources, so this comes after they are made. A
        // failed assertion in SetUp makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(MyData::InitMyData(*resources).ok());
        world->Service<engine::Physics>();
    }

    void TearDown() override {
        // The world holds a plain pointer to the resources, so it goes first, while they still
        // exist. Left to the members' own destruction, the order would be the reverse.
        world.reset();
        SaveData::ResetInstance();
        SaveManager::donsave = false;
        // The stage scene tests set this static level. Without the reset the next test in the
        // process would start with their stage.
        GameManager::SetCarriedLevel(0);
        // With an error code remove_all reports a failure there and does not throw, so a leftover
        // directory cannot fail a test.
        std::error_code ec;
        fs::remove_all(temp, ec);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->RunFrame(kStep);
        }
    }

    // The template copy, active at `at` facing +z, with its colliders in the physics world.
    BirdBase* Place(const std::string& name, glm::vec3 at) {
        engine::GameObject* prefab = resources->LoadPrefab(WaveManager::kExamplesPath + name);
        // gtest's ASSERT macros return without a value and cannot be used in a function that
        // returns a pointer. The check is therefore an EXPECT followed by an early return, and
        // callers assert the result.
        EXPECT_NE(prefab, nullptr) << name;
        if (prefab == nullptr)
            return nullptr;
        engine::GameObject* copy = world->Instantiate(prefab);
        copy->transform()->SetPosition(at);
        // Hands the new position to physics at once. The hit zone test shoots without running a
        // frame in between, so its rays would otherwise meet the colliders where they were before
        // the move.
        world->Service<engine::Physics>().SyncTransforms();
        return copy->GetComponent<BirdBase>();
    }

    // The collider the first thing a shot from `from` towards `to` meets.
    engine::Collider* Shoot(glm::vec3 from, glm::vec3 to) {
        engine::RaycastHit hit;
        // `from` and `to` must differ, since normalising a zero vector gives no direction. The ray
        // does not stop at `to` but runs on to 100 units: fired from 20 units to the side, it ends
        // 80 beyond its target, while the neighbouring creatures stand 100 apart.
        if (!world->Service<engine::Physics>().Raycast(from, glm::normalize(to - from), hit, 100.0f)) {
            return nullptr;
        }
        return hit.collider.get();
    }

    fs::path temp;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Resources> resources;
};

// Every template name the spawner may ask for: each row's englishName and the fallback.
std::vector<std::string> TemplateNames() {
    std::vector<std::string> names;
    for (const MyEnemyData& row : MyData::myenemydatas()) {
        names.push_back(row.englishName);
    }
    // The fallback is no row of its own, so it has to be added by hand to be checked with the
    // others.
    names.push_back("0");
    return names;
}

// Places every template in the same world without running a frame, then checks its tags, its
// references and, with rays, which collider a shot meets first. Creatures stay in place until the
// world goes, which is why each needs its own spot.
TEST_F(StageContent, EveryCreatureTemplateHasItsSpeciesTagsAndHitZones) {
    engine::LogCapture capture;
    int i = 0;
    for (const std::string& name : TemplateNames()) {
        SCOPED_TRACE(name);
        // Far apart, so one creature's colliders never stand in front of another's.
        BirdBase* fish = Place(name, glm::vec3(100.0f * static_cast<float>(i++), 5.0f, 0.0f));
        ASSERT_NE(fish, nullptr);
        engine::GameObject* go = fish->gameObject();
        EXPECT_EQ(SpeciesClass(fish), name == "0" ? "BirdBase" : ExpectedClass(name));
        EXPECT_EQ(go->tag(), "Bird");
        EXPECT_EQ(go->layer(), kFishLayer);
        // These are assertions because the lines below follow the references, and an unset one
        // would crash the whole run.
        ASSERT_TRUE(fish->head);
        ASSERT_TRUE(fish->modelfather);
        EXPECT_TRUE(fish->particle) << "every hit plays an effect";
        // The shots below tell the head from the body by this name alone, so it is part of the
        // check and not just a label.
        EXPECT_EQ(fish->head->name(), "head");
        auto* head = fish->head->GetComponent<engine::SphereCollider>();
        ASSERT_NE(head, nullptr) << "the head zone is a sphere: death removes it";
        EXPECT_NE(fish->head->tag(), "Bird") << "a Bird-tagged head would be judged twice";
        // A speeding and a dying creature are heard: both sources carry a clip that loads.
        for (const auto& [what, source] :
             {std::pair{"swim", fish->swimaudio}, std::pair{"die", fish->dieaudio}}) {
            ASSERT_TRUE(source) << what;
            const std::string clip = source->clipPath();
            EXPECT_FALSE(clip.empty()) << what;
            EXPECT_NE(world->Service<engine::Audio>().LoadClip(clip), nullptr) << what << " " << clip;
        }

        // A shot at the head from in front, and one from above, meets the head first.
        const glm::vec3 headAt = WorldCentre(*head);
        // The shot from in front starts 20 units ahead of the head along the creature's facing and
        // flies back at it. A body zone that sticks out past the head on that line, or above it,
        // would be struck first and fail the check.
        const glm::vec3 forward = go->transform()->forward();
        for (glm::vec3 from : {headAt + forward * 20.0f, headAt + glm::vec3(0, 20, 0)}) {
            engine::Collider* struck = Shoot(from, headAt);
            ASSERT_NE(struck, nullptr);
            EXPECT_EQ(struck->gameObject()->name(), "head");
        }

        // Every body zone forwards to this creature; a shot from the side at it meets a body zone.
        std::vector<engine::Collider*> body;
        // The search takes in inactive objects and the root itself. The root and the head are left
        // out because neither is a body zone, and the forwarder checks below do not apply to them.
        for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>(true)) {
            if (c->gameObject() != go && c->gameObject() != fish->head.get()) {
                body.push_back(c);
            }
        }
        // With no body zones the loop below would check nothing and still pass.
        ASSERT_FALSE(body.empty());
        for (engine::Collider* c : body) {
            SCOPED_TRACE(c->gameObject()->name());
            EXPECT_EQ(c->gameObject()->tag(), "Bird");
            EXPECT_EQ(c->gameObject()->layer(), kFishLayer);
            auto* forwarder = c->gameObject()->GetComponent<ShootingBase_getparent>();
            ASSERT_NE(forwarder, nullptr);
            EXPECT_EQ(forwarder->owner(), fish);
            const glm::vec3 at = WorldCentre(*c);
            // Another zone of the same creature may lie in front of this one, so the struck
            // collider need not be `c`. What counts is that whatever was struck resolves to this
            // creature.
            engine::Collider* struck = Shoot(at + go->transform()->right() * 20.0f, at);
            ASSERT_NE(struck, nullptr);
            EXPECT_EQ(ShootingBase_getparent::Resolve(struck->gameObject()->GetComponent<ShootingBase>()),
                      fish)
                << "struck " << struck->gameObject()->name();
        }
    }
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST_F(StageContent, EveryRowBuildsAVisibleBodyWithoutComplaint) {
    engine::LogCapture capture;
    for (const MyEnemyData& row : MyData::myenemydatas()) {
        SCOPED_TRACE(row.englishName);
        engine::GameObject* prefab = resources->LoadPrefab(WaveManager::kExamplesPath + row.englishName);
        ASSERT_NE(prefab, nullptr);
        // Set up inactive and activated last, as the spawner does.
        engine::GameObject* copy = world->Instantiate(prefab);
        copy->SetActive(false);
        auto* fish = copy->GetComponent<BirdBase>();
        fish->SetBirdEnemyData(row.atk, row.fleeRatio, row.attackRatio, row.maxHp, row.id, row.size,
                               static_cast<float>(row.attackRatio), static_cast<float>(row.fleeRatio));
        fish->SetBird(row, 10, 20, glm::vec3(0.0f), 2, 40, 4, 8, 0, nullptr);
        copy->SetActive(true);
        // Read after the activation above, since the model has to be in place once the creature is
        // active.
        ASSERT_TRUE(fish->model);
        ASSERT_TRUE(fish->model->anm);
        EXPECT_NE(fish->body(), nullptr) << "night vision needs a skinned part";
        auto* skin = fish->model->gameObject()->GetComponentInChildren<engine::MeshFilter>(true);
        ASSERT_NE(skin, nullptr);
        EXPECT_NE(skin->mesh(), nullptr) << skin->meshName();
        // The body sits on the creature's hit zones: its mesh centre near the creature's origin.
        const glm::vec3 meshCentre = skin->transform()->TransformPoint(skin->mesh()->bounds().center());
        // The limit grows with the creature: 2.4 times its size, so a row of size 2 may have its
        // mesh centre up to 4.8 units from its origin.
        EXPECT_LT(glm::length(meshCentre - copy->transform()->position()), 0.6f * row.size * 4.0f);
    }
    // All the rows' creatures are still alive here, so these frames run their first updates
    // together, and whatever they log is counted below.
    Frames(3);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "not found"), 0) << "every swim clip and skin exists";
}

// The first stage that plays in each scene.
int FirstStageOf(int scene) {
    // Ids are tried upwards, so the lowest match wins. Every id from 1 to 60 must have a row,
    // because the result is used without a null check. A scene without a stage gives 0, which is
    // no valid id and which the caller asserts against.
    for (int id = 1; id <= 60; ++id) {
        if (MyData::GetSceneDataByID(id)->Scene == scene)
            return id;
    }
    return 0;
}

// The parameter is the number of a scene, not of a stage. The fixture's SetUp runs afresh for each
// one.
class StageScene : public StageContent, public testing::WithParamInterface<int> {};

TEST_P(StageScene, LoadsCleanlyAndHoldsWhatTheStageNeeds) {
    const int scene = GetParam();
    const int stage = FirstStageOf(scene);
    ASSERT_GT(stage, 0);
    // Set before the load, so that the scene's objects find the stage to play when they start.
    GameManager::SetCarriedLevel(stage);
    engine::LogCapture capture;
    ASSERT_TRUE(world->scenes().LoadSceneNow("场景" + std::to_string(scene)));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);

    // The player's eye: the scene camera, tagged, with no children of its own so the weapon
    // made under it is its first child.
    engine::GameObject* eye = world->Find("SceneCamera");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->tag(), "MainCamera");
    EXPECT_EQ(world->FindWithTag("MainCamera"), eye);
    EXPECT_EQ(eye->transform()->childCount(), 0);
    auto* gm = world->FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->sceneCamera);
    EXPECT_EQ(gm->sceneCamera->gameObject(), eye);
    engine::GameObject* pool = world->Find("BulletPool");
    ASSERT_NE(pool, nullptr);
    EXPECT_NE(pool->GetComponent<engine::AudioSource>(), nullptr);

    // Stands, lights and the swimming volume.
    WaveManager* waves = WaveManager::instance();
    ASSERT_NE(waves, nullptr);
    auto* stands = waves->gameObject()->GetComponent<PlayerPointReset>();
    ASSERT_NE(stands, nullptr);
    // Also guards the indexing below: pointIndex counts from 1, so stand 3 is element 2 of the
    // list.
    ASSERT_GE(stands->transforms.size(), 3u) << "pointIndex runs 1 to 3";
    ASSERT_TRUE(waves->mainLight);
    EXPECT_EQ(waves->mainLight->type, engine::LightType::Directional);
    bool mainListed = false;
    for (const auto& light : waves->lights) {
        ASSERT_TRUE(light);
        mainListed = mainListed || light.get() == waves->mainLight.get();
    }
    EXPECT_TRUE(mainListed) << "the menus switch the main light off with the rest";
    ASSERT_TRUE(waves->ground);
    EXPECT_NE(waves->ground->GetComponent<engine::Collider>(), nullptr);
    engine::Transform* volume = waves->scenesize();
    ASSERT_NE(volume, nullptr);
    const WaveManager::Box bounds = waves->SwimBounds();
    for (const auto& stand : stands->transforms) {
        ASSERT_TRUE(stand);
        const glm::vec3 p = stand->position();
        // Half the size on either side of the centre, strictly inside on all three axes: in a box
        // 40 wide around x = 0 a stand at x = 19 passes and one at x = 20 does not.
        EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(p - bounds.centre), bounds.size * 0.5f)))
            << "stands inside the scene's volume";
    }
    // The stage's creatures swim in a band at its distance ahead of its stand, and every stage of
    // the scene finds room for its band in the scene's volume.
    const MySceneData* row = MyData::GetSceneDataByID(stage);
    engine::Transform* playing = stands->transforms[static_cast<size_t>(row->pointIndex - 1)].get();
    // Measured on the ground plane, from x and z alone, so the height of the volume over the stand
    // does not count. For a distance of 12 anything from 11.5 to 12.5 passes.
    EXPECT_NEAR(glm::distance(glm::vec2(volume->position().x, volume->position().z),
                              glm::vec2(playing->position().x, playing->position().z)),
                row->dir, 0.5f);
    for (int id = 1; id <= static_cast<int>(MyData::myscenedatas().size()); ++id) {
        const MySceneData* other = MyData::GetSceneDataByID(id);
        if (other->Scene != scene) {
            continue;
        }
        ASSERT_LE(other->pointIndex, static_cast<int>(stands->transforms.size()));
        bool fits = false;
        // Only the `fits` answer matters here; the band itself is dropped. It is asked for all of
        // the scene's stages, not just the one loaded, so one load covers them.
        waves->SwimBand(*stands->transforms[static_cast<size_t>(other->pointIndex - 1)], other->dir, &fits);
        EXPECT_TRUE(fits) << "stage " << id << " at distance " << other->dir;
    }

    // Scenery the shots meet, clouds, the scenery-hit effect and the bullet meshes.
    ASSERT_FALSE(world->FindGameObjectsWithTag("rock").empty());
    for (engine::GameObject* rock : world->FindGameObjectsWithTag("rock")) {
        EXPECT_NE(rock->GetComponent<engine::Collider>(), nullptr) << rock->path();
    }
    EXPECT_FALSE(world->FindGameObjectsWithTag("sceneobj").empty());
    auto* clouds = world->FindObjectOfType<cloud_behav>();
    ASSERT_NE(clouds, nullptr);
    for (const auto* cloud : {&clouds->cloud_1, &clouds->cloud_2, &clouds->cloud_3}) {
        ASSERT_TRUE(*cloud);
        EXPECT_NE((*cloud)->GetComponent<cloud_self>(), nullptr);
        EXPECT_NE((*cloud)->GetComponent<engine::ParticleSystem>(), nullptr);
    }
    engine::GameObject* showModelLight = world->Find("ShowModelLight");
    ASSERT_NE(showModelLight, nullptr);
    ASSERT_GT(showModelLight->transform()->childCount(), 0);
    EXPECT_NE(showModelLight->transform()->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>(),
              nullptr);
    LoadData* bullets = LoadData::Find(*world);
    ASSERT_NE(bullets, nullptr);
    // MeshFor is asked for numbers up to 14 below and its result is dereferenced, so a shorter
    // list has to stop the test here.
    ASSERT_GE(bullets->Meshlist.size(), 14u);
    for (const std::string& mesh : bullets->Meshlist) {
        EXPECT_NE(engine::MeshLibrary::Instance().Get(mesh), nullptr) << mesh;
    }
    EXPECT_EQ(*bullets->MeshFor(12), "Bullet_CaptureDart");
    EXPECT_EQ(*bullets->MeshFor(13), "Bullet_BlastShell");
    EXPECT_EQ(*bullets->MeshFor(14), "Bullet_BaitCapsule");

    // The stage's creatures come up at the stand the stage names, in front of the player.
    Frames(2);
    std::vector<engine::Transform*> creatures = waves->GetAllEnemy();
    EXPECT_GE(creatures.size(), static_cast<size_t>(MyData::GetSceneDataByID(stage)->count));
    const glm::vec3 stand = stands->M_ExitPoint;
    for (engine::Transform* creature : creatures) {
        // Unlike the volume check above, this distance includes height.
        const float distance = glm::distance(creature->position(), stand);
        EXPECT_GE(distance, 5.0f) << creature->gameObject()->name();
        EXPECT_LE(distance, 32.0f) << creature->gameObject()->name();
    }
    // Two more seconds of play. The capture has been open since before the load, so the count
    // below covers loading, spawning and swimming together.
    Frames(100);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, StageScene, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // and they must be unique. The number is the scene's, so "stage2" is
                             // the run for scene 2.
                             return "stage" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace reef::test
