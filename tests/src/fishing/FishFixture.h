/*
 * Builds a complete small game world for a test and puts fish into it. MakeWorld sets up in a
 * fixed order: seed, component types, resources, tables, body templates, then camera, volume and
 * battle; Spawn and SpawnById depend on that work. Fish report through the hook interfaces of the
 * fake battle, and tests read what was recorded there. A test may call MakeWorld again for a fresh
 * world, which makes earlier fish pointers and the old battle invalid.
 */
#pragma once
// A headless battle for fish: the shipped tables, body templates written for
// every species into a temporary resources folder, a camera, a swimming volume
// and a fake battle that records what fish report through their hooks.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "src/creatures/CreatureTypes.h"
#include "src/data/MyData.h"
#include "src/fishing/BirdBase.h"
#include "src/fishing/FishBattleHooks.h"
#include "src/fishing/FishManager.h"
#include "src/fishing/Fish_Eel.h"
#include "src/fishing/Fish_Jellyfish.h"
#include "src/fishing/Fish_Nautilus.h"
#include "src/fishing/Fish_OceanSunfish.h"
#include "src/fishing/Fish_Puffer.h"
#include "src/fishing/Fish_SeaTurtle.h"
#include "src/fishing/Fish_Squid.h"
#include "src/fishing/FishingTypes.h"
#include "src/save/SaveData.h"
#include "src/save/SaveManager.h"
#include "tests/support/TempDir.h"

namespace reef::test {

namespace fs = std::filesystem;

// Seconds per frame, 0.02, so 50 frames are one second; the frame counts in the tests are to be
// read against it.
inline constexpr double kStep = 1.0 / 50.0;

// Species rows of the shipped table used by the tests.
inline constexpr int kClownfish = 0;  // flees at 80 %, never charges
inline constexpr int kPuffer = 9;     // row speed 0.8
inline constexpr int kNautilus = 10;
inline constexpr int kLionfish = 11;  // flees at 40 %, charges at 60 %
inline constexpr int kJellyfish = 12;
inline constexpr int kSquid = 14;
inline constexpr int kEel = 16;
inline constexpr int kSeaTurtle = 19;
inline constexpr int kSunfish = 22;

inline void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Stands in for the wave manager, the game manager and the fish bowl.
class FakeBattle : public engine::Component, public IFishSpawner, public IFishGame, public IFishBowlKills {
public:
    engine::Ref<engine::Transform> volume;
    // Makes the fish that addfish is asked for. When it is empty, addfish still records the
    // request but returns null.
    std::function<BirdBase*(int id, float size)> spawn;
    std::vector<int> deathEvents;
    std::vector<int> scores;
    std::vector<int> bowlKills;
    int cancels = 0;
    int attacks = 0;
    struct Spawned {
        int id;
        float size;
        bool count;
    };
    std::vector<Spawned> spawned;

    engine::Transform* scenesize() override { return volume.get(); }
    void OnDeathEvent(int value) override { deathEvents.push_back(value); }
    BirdBase* addfish(int id, float size, bool count) override {
        spawned.push_back({id, size, count});
        return spawn ? spawn(id, size) : nullptr;
    }
    void AddNowScore(int amount) override { scores.push_back(amount); }
    void cancelruntoattack() override { ++cancels; }
    // Counts the attack and checks its delay, but does not carry it out; the landing shows in
    // attackEvents, through the callback given to SetBird.
    void attack(engine::Transform*, float seconds) override {
        ++attacks;
        EXPECT_FLOAT_EQ(seconds, 0.2f);
    }
    void getfish(int fishid) override { bowlKills.push_back(fishid); }
};

// Body templates for every species: a skinned root, a "Bone001" head bone
// with a skinned fin, and a tail; the turtle and nautilus shells are a
// "body" part tagged "bodytag" with its own collider.
inline void WriteBodies(const fs::path& root) {
    // The rows come from the loaded tables, so InitMyData has to run before this.
    for (const MyEnemyData& row : MyData::myenemydatas()) {
        const fs::path folder = root / "EnemyPrefab" / "My" / "fish" / row.name;
        // Each skinned part is drawn: the night-vision swap shows on its renderer.
        const nlohmann::json drawnPart = {{{"type", "MeshRenderer"}}, {{"type", "SkinnedBody"}}};
        nlohmann::json fin = {{"name", "fin"}, {"components", drawnPart}};
        // The array is spelled out because a brace list around a single json value can be taken as
        // that value instead of a list of one.
        nlohmann::json bone = {{"name", "Bone001"}, {"children", nlohmann::json::array({fin})}};
        nlohmann::json tail = {{"name", "tail"}, {"components", drawnPart}};
        nlohmann::json body = {{"name", "body-model"},
                               {"components", drawnPart},
                               {"children", nlohmann::json::array({bone, tail})}};
        if (row.id == kNautilus || row.id == kSeaTurtle) {
            body["children"].push_back(
                {{"name", "shell"},
                 {"children",
                  {{{"name", "body"},
                    {"tag", "bodytag"},
                    {"components", {{{"type", "SphereCollider"}, {"radius", 0.8}}}}}}}});
        }
        WriteFile(folder / (FishManager::FirstPart(row.skin) + ".json"), body.dump());
        // 1.5 differs from the length of 1.0 that a missing clip falls back to, so a test can tell
        // a loaded clip from the fallback.
        WriteFile(folder / (FishManager::FirstPart(row.swim) + ".json"), R"({"length": 1.5})");
        WriteFile(folder / (FishManager::FirstPart(row.img) + ".png"), "png");
    }
}

class FishTest : public testing::Test {
protected:
    void SetUp() override {
        temp = TestTempDir("fish");
        MakeWorld(1234);
    }

    void TearDown() override {
        world.reset();
        // SaveData and donsave are shared by the whole process and would otherwise carry over into
        // the next test.
        SaveData::ResetInstance();
        SaveManager::donsave = false;
        RemoveTestTempDir(temp);
    }

    // A fresh world with this seed; the resources folder is written once per test.
    void MakeWorld(uint32_t seed) {
        world.reset();
        SaveData::ResetInstance();
        SaveManager::donsave = true;
        world = std::make_unique<engine::World>();
        // Seeding before any object exists lets the random draws of a run follow from the seed.
        world->random().InitState(seed);
        auto& registry = world->registry();
        // Templates name their components by type string, such as SkinnedBody, so the types are
        // registered before a template is loaded.
        engine::RegisterPhysicsTypes(registry);
        engine::RegisterAnimTypes(registry);
        engine::RegisterRenderTypes(registry);
        RegisterCreatureTypes(registry);
        RegisterFishingTypes(registry);
        resources = std::make_unique<engine::Resources>(
            *world, std::vector<fs::path>{temp / "assets", REEF_ASSETS_DIR});
        world->SetResources(resources.get());
        auto& env = world->Service<engine::Environment>();
        env.paths.persistentData = temp / "data";
        fs::create_directories(env.paths.persistentData);
        ASSERT_TRUE(MyData::InitMyData(*resources).ok());
        if (!fs::exists(temp / "assets")) {
            WriteBodies(temp / "assets");
        }
        world->Service<engine::Physics>();

        camera = world->CreateGameObject("SceneCamera");
        camera->SetTag("MainCamera");
        engine::GameObject* volumeObject = world->CreateGameObject("scenesize");
        // Position is the centre and scale the full size, so the volume spans x -10 to 10, y 2 to
        // 8 and z 20 to 40.
        volumeObject->transform()->SetPosition(glm::vec3(0.0f, 5.0f, 30.0f));
        volumeObject->transform()->SetLocalScale(glm::vec3(20.0f, 6.0f, 20.0f));
        battle = world->CreateGameObject("WaveManager")->AddComponent<FakeBattle>();
        battle->volume = volumeObject->transform();
        battle->spawn = [this](int id, float size) { return SpawnById(id, size); };
    }

    template <typename Species = BirdBase>
    Species* Spawn(int id, float size = 1.0f, const glm::vec3* at = nullptr) {
        const MyEnemyData* row = MyData::GetEnemyDataByID(id);
        EXPECT_NE(row, nullptr) << id;
        engine::GameObject* go = world->CreateGameObject("fish" + std::to_string(id));
        // Set up while inactive, activated last, as the wave manager does.
        go->SetActive(false);
        auto* collider = go->AddComponent<engine::SphereCollider>();
        collider->SetRadius(0.6f);
        // The first child goes at death; the body is built under the second.
        world->CreateGameObject("bloodcanvas", go->transform());
        engine::GameObject* holder = world->CreateGameObject("modelfather", go->transform());
        engine::GameObject* headObject = world->CreateGameObject("head", go->transform());
        headObject->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        auto* fish = go->AddComponent<Species>();
        fish->head = headObject;
        // This is just the starting value: set-up builds the body below this object and then
        // points modelfather at the body.
        fish->modelfather = holder;
        // Set-up multiplies the row's size and hit points by this, so it is assigned before the
        // two calls below. A size of 0.5 halves both.
        fish->allsize = size;
        // The two ratios are passed twice, in opposite order: flee then attack, and at the end
        // attack then flee as floats. Mixing up a pair would exchange the health at which a fish
        // flees with the one at which it charges.
        fish->SetBirdEnemyData(row->atk, row->fleeRatio, row->attackRatio, row->maxHp, row->id, row->size,
                               static_cast<float>(row->attackRatio), static_cast<float>(row->fleeRatio));
        fish->SetBird(*row, 10, 20, glm::vec3(0.0f), 2, 40, 4, 8, 0, [this] { ++attackEvents; });
        if (at != nullptr) {
            // Turns off the random start near the volume's centre, which would otherwise replace
            // the given position. Both lines have to come before SetActive.
            fish->ChangePositionInStart = false;
            go->transform()->SetPosition(*at);
        }
        go->SetActive(true);
        return fish;
    }

    // Two species get their own class here; the others, puffer and eel included, come as plain
    // BirdBase. A test that needs Fish_Puffer or Fish_Eel calls Spawn with that type.
    BirdBase* SpawnById(int id, float size) {
        switch (id) {
            case kJellyfish:
                return Spawn<Fish_Jellyfish>(id, size);
            case kSunfish:
                return Spawn<Fish_OceanSunfish>(id, size);
            default:
                return Spawn<BirdBase>(id, size);
        }
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->RunFrame(kStep);
        }
    }

    fs::path temp;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Resources> resources;
    engine::GameObject* camera = nullptr;
    FakeBattle* battle = nullptr;
    // Counts attacks that have landed. MakeWorld does not clear it, so it adds up over the worlds
    // of one test: two runs with one charge each give 2.
    int attackEvents = 0;
};

}  // namespace reef::test
