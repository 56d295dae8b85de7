/*
 * Builds a fresh world for a test, then drives a gun through it by queuing input and stepping
 * frames. A typical test calls StartWeapon, presses and releases through the helpers, and reads
 * the outcome from the game manager, the bullet pool and the recording screen. SaveData,
 * SaveManager and EventCenter keep static state that outlives the world, so SetUp and TearDown
 * both put it in order. Helpers that read `weapon` need StartWeapon first.
 */
#pragma once
// A headless stage for the weapon: the shipped tables and weapon templates, a
// game manager in Battle, the scene camera, the press tracker, a recording
// battle screen and scripted pointer input at the fixed 1/50 s step.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiTypes.h"
#include "src/GameTypes.h"
#include "src/core/EventCenter.h"
#include "src/core/GameObjectPool.h"
#include "src/creatures/IEnemyState.h"
#include "src/creatures/IShowBloodUI.h"
#include "src/creatures/IShowEnemyInfo.h"
#include "src/data/MyData.h"
#include "src/game/GameManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/save/SaveManager.h"
#include "src/shooting/BulletScript.h"
#include "src/shooting/GUNController.h"
#include "src/shooting/WeaponScript.h"
#include "tests/support/FakeCreatures.h"
#include "tests/support/RecordingPorts.h"
#include "tests/support/TempDir.h"

namespace reef::test {

namespace fs = std::filesystem;

// Weapon rows of the shipped table.
inline constexpr int kSniper = 1;   // SR01
inline constexpr int kShotgun = 5;  // ShotGun01: 5 pellets
inline constexpr int kPistol = 10;  // Pistol01
inline constexpr int kSmg = 12;     // SMG01: bursts of 3

class WeaponTest : public testing::Test {
public:
    static constexpr double kStep = 1.0 / 50.0;
    // Centre of the play area, well above the no-fire strip.
    static constexpr glm::vec2 kAimPoint{640.0f, 400.0f};

    void SetUp() override {
        temp = TestTempDir("weapon");
        fs::create_directories(temp / "data");
        SaveData::ResetInstance();
        SaveManager::donsave = true;
        EventCenter::Reset();
        engine::log::SetPrinting(false);

        world = std::make_unique<engine::World>();
        // A fixed seed makes random draws repeat from run to run.
        world->random().InitState(77);
        auto& registry = world->registry();
        engine::RegisterPhysicsTypes(registry);
        engine::RegisterAnimTypes(registry);
        RegisterGameTypes(registry);
        engine::RegisterRenderTypes(registry);
        // Registers the UI types just when no earlier call has brought in RectTransform.
        if (registry.Find("RectTransform") == nullptr) {
            engine::RegisterUiTypes(registry);
        }
        resources = std::make_unique<engine::Resources>(
            *world, std::vector<fs::path>{REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR});
        // The world gets a raw pointer. TearDown resets the world while `resources` is still
        // alive, so the pointer holds through the world's own teardown.
        world->SetResources(resources.get());
        // Persistent data goes to the test's temporary folder, which TearDown removes.
        world->Service<engine::Environment>().paths.persistentData = temp / "data";
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on missing
        // tables.
        ASSERT_TRUE(MyData::InitMyData(*resources).ok());
        world->Service<engine::Physics>();
        driver = std::make_unique<engine::HeadlessDriver>(*world);
        // The screen is a fixture member installed by address; it outlives the world because
        // TearDown resets the world first.
        world->Service<Ports>().Install<IBattleScreen>(&screen);

        engine::GameObject* cameraObject = world->CreateGameObject("SceneCamera");
        cameraObject->SetTag("MainCamera");
        sceneCamera = cameraObject->AddComponent<engine::Camera>();
        gm = world->CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->sceneCamera = sceneCamera;
        gm->gameState = GameState::Battle;
        world->CreateGameObject("GUNController")->AddComponent<GUNController>();
    }

    void TearDown() override {
        // The driver was built on a reference to the world, so it goes first.
        driver.reset();
        world.reset();
        EventCenter::Reset();
        SaveData::ResetInstance();
        SaveManager::donsave = false;
        engine::log::SetPrinting(true);
        RemoveTestTempDir(temp);
    }

    // The game manager's stage start with gun `id`, run until the gun is shown
    // and its first reload has ended.
    WeaponScript* StartWeapon(int id) {
        gm->InitPlayerController(id);
        // 80 frames at 1/50 s make 1.6 s.
        Frames(50 + 30);
        // A raw pointer, no longer usable after gm->DestroyWeapon; tests that change guns call
        // StartWeapon again to refresh it.
        weapon = WeaponScript::Instance.get();
        EXPECT_NE(weapon, nullptr);
        EXPECT_EQ(gm->bulletNumber, MyData::GetMyWeaponDataByID(id)->bulletCount);
        return weapon;
    }

    // `n` must not be negative: the cast to an unsigned type would turn it into a huge frame
    // count.
    void Frames(int n) { driver->RunFrames(static_cast<uint64_t>(n)); }

    // Queues the press and runs one frame, so the input has been handled on return. That frame
    // counts towards the hold time.
    void Press(glm::vec2 at = kAimPoint) {
        driver->Press(at);
        Frames(1);
    }
    void Release(glm::vec2 at = kAimPoint) {
        driver->Release(at);
        Frames(1);
    }
    // Holds long enough for the aim state to finish, then lets go.
    void AimAndFire(glm::vec2 at = kAimPoint) {
        Press(at);
        // With the press frame this holds for 21 frames, or 0.42 s, well past the 0.25 s aim.
        Frames(20);
        Release(at);
    }

    std::string State() const { return weapon->animator->GetCurrentAnimatorStateInfo(0).name; }

    // Bullets handed out by the pool so far, every template together.
    uint64_t BulletsFired() {
        uint64_t total = 0;
        for (auto& [key, list] : GameObjectPool::Instance()->gameObjectPool) {
            for (auto& ref : list) {
                // A reference whose object is gone yields null and is left out of the total.
                if (engine::GameObject* go = ref.get()) {
                    if (auto* script = go->GetComponent<BulletScript>()) {
                        total += script->handout();
                    }
                }
            }
        }
        return total;
    }

    // A creature whose collider is the child "head", `distance` units ahead.
    ReadoutCreature* AddCreature(const std::string& name, float distance) {
        engine::GameObject* body = world->CreateGameObject(name);
        body->transform()->SetPosition(glm::vec3(0, 0, distance));
        auto* creature = body->AddComponent<ReadoutCreature>();
        // The collider sits on a child, so the weapon has to climb from the hit object to find the
        // creature. At distance 12 the sphere spans z 10 to 14.
        engine::GameObject* head = world->CreateGameObject("head", body->transform());
        head->AddComponent<engine::SphereCollider>()->SetRadius(2.0f);
        return creature;
    }

    // Makes a hit without casting a ray, so a test can target a creature that is off the aim axis.
    // It looks up the child "head", so the creature must come from AddCreature.
    engine::RaycastHit HitOn(ReadoutCreature* creature) {
        engine::RaycastHit hit;
        engine::Transform* head = creature->transform()->Find("head");
        hit.collider = head->gameObject()->GetComponent<engine::Collider>();
        hit.transform = head;
        hit.point = head->position();
        return hit;
    }

    fs::path temp;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Resources> resources;
    std::unique_ptr<engine::HeadlessDriver> driver;
    RecordingBattleScreen screen;
    // These three point at components owned by the world and are invalid once it is reset.
    engine::Camera* sceneCamera = nullptr;
    GameManager* gm = nullptr;
    WeaponScript* weapon = nullptr;
};

}  // namespace reef::test
