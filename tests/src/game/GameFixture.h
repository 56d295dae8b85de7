/*
 * Builds a whole stage that tests can step by hand. SetUp clears the global state, and MakeStage
 * then feeds generated CSV text to MyData, writes JSON templates to disk and creates the world
 * with its services, ports, camera and both managers. Spawn sets the stage number on the game
 * manager and starts the wave manager; Census reads the outcome back from the live creatures, and
 * Frames moves time on in fixed steps. SetUp has to come before MakeStage, and MakeStage before
 * anything that touches the world or the managers.
 */
#pragma once
// A headless stage for the game manager and the wave manager: small tables
// given as text, creature and weapon templates written into a temporary
// resources folder, a scene camera, a stand, and stand-ins for the battle
// screen, the menu and the stage panel that record what they were asked.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "src/creatures/CreatureTypes.h"
#include "src/data/MyData.h"
#include "src/fishing/BirdBase.h"
#include "src/fishing/FishingTypes.h"
#include "src/game/GameFlowTypes.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/save/SaveManager.h"
#include "tests/support/FakeWeapon.h"
#include "tests/support/RecordingPorts.h"
#include "tests/support/TempDir.h"

namespace reef::test {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Fifty frames make one second, so a test that runs 60 frames covers 1.2 s.
inline constexpr double kStep = 1.0 / 50.0;

// Creates the parent folders and replaces an existing file, so a template written again by a
// second MakeStage holds just the latest text.
inline void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// --- stand-ins for what other areas build ---

class FakeAimCamera : public engine::Component, public IAimCamera {
public:
    bool aimEnabled = false;
    // Actions are kept, not run. A test calls one itself to play the moment at which the camera's
    // exit movement ends.
    std::vector<std::function<void()>> exits;
    // The last text received for each setting, unparsed, so a test can compare exactly what was
    // forwarded.
    std::map<std::string, std::string> tuned;

    void GameExit(std::function<void()> action) override { exits.push_back(std::move(action)); }
    void SetAimEnabled(bool on) override { aimEnabled = on; }
    void SetRecoverSpeed(const std::string& t) override { tuned["RecoverSpeed"] = t; }
    void SetMaxXValue(const std::string& t) override { tuned["MaxXValue"] = t; }
    void SetMinXValue(const std::string& t) override { tuned["MinXValue"] = t; }
    void SetMaxYValue(const std::string& t) override { tuned["MaxYValue"] = t; }
    void SetMinYValue(const std::string& t) override { tuned["MinYValue"] = t; }
    void SetMoveScale(const std::string& t) override { tuned["MoveScale"] = t; }

    static void Reflect(engine::TypeBuilder<FakeAimCamera>&) {}
};

// --- tables ---

inline constexpr const char* kEnemyHeader =
    "EnemyID,ATK,Name,chineseName,FleepRatio,AtkRatio,Hp,bird,Des,englishName,money,big,size,img,skin,swim,"
    "speed,"
    "modelsize\n";

// Rows are written as brace lists, so the field order matters: {0, 1, true, 100, 1000, "Alpha"} is
// id 0, attack 1, creature flag set, money 100 and health 1000. Reordering the fields would
// silently change the integer values in the tests.
struct EnemyRow {
    int id;
    int atk;
    bool bird;
    int money;
    int maxHp;
    std::string englishName;
};

// Fills the 18 columns in the order of kEnemyHeader. Just the six EnemyRow values vary; the rest
// are the same for each row, among them Body.json and Swim.json, which MakeStage writes to disk. A
// new column has to be added to the header and here at the same position.
inline std::string EnemyCsv(const std::vector<EnemyRow>& rows) {
    std::string csv = kEnemyHeader;
    for (const EnemyRow& r : rows) {
        csv += std::to_string(r.id) + "," + std::to_string(r.atk) + ",Body\\测试鱼,测试鱼,80,0," +
               std::to_string(r.maxHp) + "," + (r.bird ? "1" : "0") + ",测试," + r.englishName + "," +
               std::to_string(r.money) + ",0,1,Body.png,Body.json,Swim.json,1,1\n";
    }
    return csv;
}

// A brace list fills the fields from the front and leaves the rest at their defaults: {1, 12,
// 1.0f} means 12 slots and a scale of 1, with dir still 18.
struct StageRow {
    int atkMax = 1;
    int count = 3;
    float scorebasescale = 1.5f;
    int dir = 18;
};

// 60 stages; `overrides` replaces the stages it names.
inline std::string SceneCsv(const std::map<int, StageRow>& overrides) {
    std::string csv =
        "SceneID,ATKMax,Count,AKRatio,Dir,TrophyLevel,Scene,pointIndex,scorebasescale,Blood,Sea,Chapter\n";
    // Lookups are made for ids 1 to 60 alone, so an override for any other stage has no effect.
    for (int id = 1; id <= 60; ++id) {
        StageRow s;
        if (auto it = overrides.find(id); it != overrides.end()) {
            s = it->second;
        }
        // The order follows the header above, with the Blood column left empty. to_string writes
        // six decimals, so a scale of 1.5 goes in as 1.500000.
        csv += std::to_string(id) + "," + std::to_string(s.atkMax) + "," + std::to_string(s.count) + ",10," +
               std::to_string(s.dir) + ",0,1,1," + std::to_string(s.scorebasescale) + ",,测试海,1\n";
    }
    return csv;
}

// Weapon 1 carries the 20 bullets that the game manager tests expect. Weapon 2 has a valid row but
// names a template that MakeStage does not write, which gives tests a weapon that can be looked up
// but not built.
inline constexpr const char* kWeaponCsv =
    "Id,Name,Bullet,Power,Money,Type,influenceLength,prefab_name,Adget\n"
    "1,测试枪,20,10,0,SR,3,TestGun,0\n"
    "2,没有模板的枪,20,10,0,SR,3,NoSuchGun,0\n";

// --- the stage ---

class GameTest : public testing::Test {
protected:
    // The save data, the donsave flag and the carried level live outside the world, so they would
    // leak from one test into the next. A test that ends with level 12 carried over, for instance,
    // must not decide where the following one starts.
    void SetUp() override {
        engine::log::SetPrinting(false);
        temp = TestTempDir("game");
        SaveData::ResetInstance();
        SaveManager::donsave = true;
        GameManager::SetCarriedLevel(0);
    }

    void TearDown() override {
        // The world goes first, while the tables and save data are still there for its components.
        // It also goes before resources, to which it holds a plain pointer; that member lasts
        // until the fixture itself is destroyed.
        world.reset();
        MyData::Unload();
        SaveData::ResetInstance();
        SaveManager::donsave = false;
        RemoveTestTempDir(temp);
    }

    // Loads the tables and makes the world. Creature templates are written
    // for every row's englishName except those in `missingTemplates`; the
    // fallback "0" is written unless `withFallback` is false.
    void MakeStage(const std::vector<EnemyRow>& enemies, const std::map<int, StageRow>& stages = {},
                   const std::vector<std::string>& missingTemplates = {}, bool withFallback = true) {
        const std::string enemyCsv = EnemyCsv(enemies);
        const std::string sceneCsv = SceneCsv(stages);
        // A test may call MakeStage several times with different tables, so the earlier ones are
        // dropped before loading.
        MyData::Unload();
        // Answers the three table paths from memory. Any other path gets nullopt, and loading
        // still has to succeed without it.
        auto loaded = MyData::InitMyData([&](std::string_view path) -> std::optional<std::string> {
            if (path == MyData::kEnemyTable)
                return enemyCsv;
            if (path == MyData::kSceneTable)
                return sceneCsv;
            if (path == MyData::kWeaponTable)
                return std::string(kWeaponCsv);
            return std::nullopt;
        });
        ASSERT_TRUE(loaded.ok()) << loaded.message();

        const fs::path assets = temp / "assets";
        for (const EnemyRow& r : enemies) {
            if (std::find(missingTemplates.begin(), missingTemplates.end(), r.englishName) ==
                missingTemplates.end()) {
                WriteCreature(assets, r.englishName);
            }
        }
        if (withFallback) {
            WriteCreature(assets, "0");
        }
        WriteFile(assets / "EnemyPrefab/My/fish/Body/Body.json",
                  R"({"name": "body-model", "children": [{"name": "Bone001"}]})");
        WriteFile(assets / "EnemyPrefab/My/fish/Body/Swim.json", R"({"length": 1})");
        // The weapon needs an aim camera, a FakeWeapon and the child that gunCamera names by its
        // path, Arms/GunCamera. That child starts at z -1 so that a test can watch it move to 0.
        // The type names must match those registered below.
        WriteFile(
            assets / "Prefabs/Weapons/TestGun.json",
            Json{{"name", "TestGun"},
                 {"components",
                  {{{"type", "FakeAimCamera"}}, {{"type", "FakeWeapon"}, {"gunCamera", "Arms/GunCamera"}}}},
                 {"children",
                  {{{"name", "Arms"},
                    {"children",
                     {{{"name", "GunCamera"},
                       {"components", {{{"type", "Transform"}, {"position", {0, 0, -1}}}}}}}}}}}}
                .dump());

        world = std::make_unique<engine::World>();
        // A fixed seed keeps the world's own random draws the same from run to run.
        world->random().InitState(1234);
        auto& registry = world->registry();
        // Templates name their components as text, so the types are registered before anything is
        // built from a template. The registry belongs to the world, so each new world needs this
        // again.
        engine::RegisterPhysicsTypes(registry);
        engine::RegisterParticleTypes(registry);
        RegisterCreatureTypes(registry);
        RegisterFishingTypes(registry);
        RegisterGameFlowTypes(registry);
        registry.Add<FakeWeapon>("FakeWeapon");
        registry.Add<FakeAimCamera>("FakeAimCamera");
        resources = std::make_unique<engine::Resources>(*world, std::vector<fs::path>{assets});
        world->SetResources(resources.get());
        auto& env = world->Service<engine::Environment>();
        // Points the data folder into the temporary directory, so files written there go away with
        // it in TearDown.
        env.paths.persistentData = temp / "data";
        env.headless = true;
        fs::create_directories(env.paths.persistentData);
        world->Service<engine::Physics>();
        world->Service<engine::Tweens>();
        screen.world = world.get();
        // The recorders are in place before the managers exist, so calls made while those wake up
        // are already caught.
        auto& ports = world->Service<Ports>();
        ports.Install<IBattleScreen>(&screen);
        ports.Install<IMainMenu>(&menu);
        ports.Install<IStagePanel>(&stagePanel);

        cameraObject = world->CreateGameObject("SceneCamera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        stand = world->CreateGameObject("stand")->transform();
        stand->SetPosition(glm::vec3(0, 0, 0));

        engine::GameObject* gmObject = world->CreateGameObject("GameManager");
        // Inactive until sceneCamera is set, so the manager finds its camera when it wakes.
        gmObject->SetActive(false);
        gm = gmObject->AddComponent<GameManager>();
        gm->sceneCamera = camera;
        gmObject->SetActive(true);

        engine::GameObject* volume = world->CreateGameObject("scenesize");
        // Centre and scale together describe the box in which creatures swim: x from -10 to 10, y
        // from 2 to 8 and z from 20 to 40.
        volume->transform()->SetPosition(glm::vec3(0, 5, 30));
        volume->transform()->SetLocalScale(glm::vec3(20, 6, 20));
        engine::GameObject* wavesObject = world->CreateGameObject("WaveManager");
        waves = wavesObject->AddComponent<WaveManager>();
        // Set after the component was added to an active object, so it is there for M_Start but
        // not yet while the wave manager wakes.
        waves->scenesize_ = volume->transform();
    }

    // The smallest creature that works here: a collider and a BirdBase. The object carries the
    // template's name, which lets tests tell an Alpha from the fallback 0.
    static void WriteCreature(const fs::path& assets, const std::string& name) {
        WriteFile(
            assets / "EnemyPrefab/My/Examples" / (name + ".json"),
            Json{{"name", name},
                 {"components", {{{"type", "SphereCollider"}, {"radius", 0.6}}, {{"type", "BirdBase"}}}}}
                .dump());
    }

    // Spawns stage `level` with a spawn source of its own seed.
    void Spawn(int level, uint32_t seed) {
        // Reseeding right before the spawn makes the same seed give the same draw, however many
        // numbers an earlier spawn used up.
        spawnRandom.InitState(seed);
        waves->SetRandomSource(&spawnRandom);
        // M_Start takes no stage number, so the level has to be set on the game manager first.
        gm->SetNowLevel(level);
        waves->M_Start(stand);
    }

    // The list holds small and full-size creatures together in the order GetAllEnemy gives them,
    // so its size equals little plus full.
    struct Spawned {
        std::vector<BirdBase*> all;
        int little = 0;
        int full = 0;
        // A small creature directly after another small one.
        bool twoLittleInARow = false;
    };
    // Clears the creatures of an earlier spawn, spawns stage `level` afresh and counts what came.
    Spawned Respawn(int level, uint32_t seed) {
        for (engine::Transform* t : waves->GetAllEnemy()) {
            // Removed at once, because no frame runs before the new spawn and leftovers would be
            // counted with it.
            world->DestroyImmediate(t->gameObject());
        }
        Spawn(level, seed);
        return Census();
    }
    Spawned Census() const {
        Spawned s;
        bool lastLittle = false;
        for (engine::Transform* t : waves->GetAllEnemy()) {
            auto* fish = t->gameObject()->GetComponent<BirdBase>();
            s.all.push_back(fish);
            const std::string& n = t->gameObject()->name();
            // A creature is small when its name ends in the six letters "little": Alphalittle is,
            // Alpha is not. The length is checked first because size() - 6 would wrap around for a
            // shorter name.
            const bool little = n.size() >= 6 && n.compare(n.size() - 6, 6, "little") == 0;
            // Uses lastLittle from the creature before, so it has to run before the next line
            // updates it. Once true, the flag stays true.
            s.twoLittleInARow = s.twoLittleInARow || (little && lastLittle);
            lastLittle = little;
            (little ? s.little : s.full)++;
        }
        return s;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->RunFrame(kStep);
        }
    }

    fs::path temp;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Resources> resources;
    engine::Random spawnRandom;
    // The three recorders belong to the fixture and are not cleared by MakeStage, so their counts
    // add up over several stages in one test.
    RecordingBattleScreen screen;
    RecordingMainMenu menu;
    RecordingStagePanel stagePanel;
    // The plain pointers from here on refer to objects owned by the world. They turn invalid when
    // the world is replaced or reset, and MakeStage sets them anew.
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* stand = nullptr;
    GameManager* gm = nullptr;
    WaveManager* waves = nullptr;
};

}  // namespace reef::test
