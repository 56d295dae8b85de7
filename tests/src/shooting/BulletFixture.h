#pragma once
// A headless stage for bullets: the fish test world (tables, bodies, a fake
// battle) plus what a shot meets in a stage scene: the bullet pool with its
// sound, the scene camera with a camera under its first child, the
// scenery-hit effect, a weapon in hand, and a recording stand-in for the
// fish bowl.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiTypes.h"
#include "src/core/EventCenter.h"
#include "src/core/GameObjectPool.h"
#include "src/creatures/IEnemyFlee.h"
#include "src/creatures/IEnemyInfo.h"
#include "src/creatures/IEnemyRunAttack.h"
#include "src/creatures/ShootingBase.h"
#include "src/creatures/ShootingBase_getparent.h"
#include "src/fishing/Bait.h"
#include "src/ports/Ports.h"
#include "src/shooting/BulletScript.h"
#include "src/shooting/BulletTypes.h"
#include "src/shooting/Bullet_class.h"
#include "src/shooting/Shot.h"
#include "tests/src/fishing/FishFixture.h"
#include "tests/support/FakeCreatures.h"
#include "tests/support/FakeWeapon.h"
#include "tests/support/RecordingPorts.h"

namespace reef::test {

// A shootable creature that records every hit and answers the alarm.
class Target : public ShootingBase, public FakeEnemyInfo, public IEnemyFlee, public IEnemyRunAttack {
public:
    struct Hit {
        int power;
        bool hitother;
    };
    std::vector<Hit> hits;

    Target() {
        speciesId = 7;
        chinese = "靶鱼";
        english = "Target";
        hp = 100;
    }
    int Attacked(int power, engine::Transform*, bool hitother) override {
        hits.push_back({power, hitother});
        return power;
    }
    void EnemyFlee() override { ++flees; }
    void EnemyRunAttack() override { ++charges; }
};

// Gun 1 with standard ammunition: 14 × 1.
inline constexpr int kPower = 14;
inline constexpr int kWeaponPower = 25;

class BulletTest : public FishTest {
protected:
    void SetUp() override {
        FishTest::SetUp();
        auto& registry = world->registry();
        engine::RegisterRenderTypes(registry);
        engine::RegisterParticleTypes(registry);
        engine::RegisterAudioTypes(registry);
        engine::RegisterUiTypes(registry);
        RegisterBulletTypes(registry);
        EventCenter::Reset();
        // The baked sound clips too, so impact sounds load as in the game.
        resources = std::make_unique<engine::Resources>(
            *world, std::vector<fs::path>{temp / "assets", REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR});
        world->SetResources(resources.get());
        SaveData::Instance().nowSelectWeapon = 1;
        SaveData::Instance().nowSelectWeapon2 = 1001;

        engine::GameObject* manager = world->CreateGameObject("GameManager");
        pool = world->CreateGameObject("BulletPool", manager->transform());
        pool->AddComponent<engine::AudioSource>();
        engine::GameObject* eye = world->CreateGameObject("eye", camera->transform());
        sceneCamera = eye->AddComponent<engine::Camera>();
        sceneCamera->cullingMask = 0x5u;
        engine::GameObject* lights = world->CreateGameObject("ShowModelLight");
        hitfx = world->Instantiate(resources->LoadPrefab("Prefabs/Particle/hitfx"), lights->transform());
        hitfx->SetActive(true);

        engine::GameObject* gun = world->CreateGameObject("GunCamera");
        weapon = gun->AddComponent<FakeWeapon>();
        // The weapon sits on its own gun camera.
        weapon->gunCamera = gun->transform();
        MyWeaponData row = *MyData::GetMyWeaponDataByID(1);
        row.power = kWeaponPower;
        weapon->SetWeapon(1, row);

        auto& ports = world->Service<Ports>();
        ports.Install<ICaptureBowl>(&bowl);
    }

    void TearDown() override {
        EventCenter::Reset();
        FishTest::TearDown();
    }

    // A bullet from the pool at `at`, facing +z, under the bullet pool, as the weapon takes one.
    BulletScript* Take(const glm::vec3& at = glm::vec3(0.0f, 0.0f, -10.0f),
                       const char* templ = "Prefabs/Bullet_Prefab") {
        engine::GameObject* prefab = resources->LoadPrefab(templ);
        EXPECT_NE(prefab, nullptr) << templ;
        engine::GameObject* go = GameObjectPool::Instance()->CreateObject(prefab, at, glm::quat(1, 0, 0, 0));
        go->transform()->SetParent(pool->transform(), true);
        auto* bullet = go->GetComponent<BulletScript>();
        EXPECT_NE(bullet, nullptr);
        return bullet;
    }

    template <typename Kind>
    Kind* Arm(BulletScript* bullet) {
        auto* kind = bullet->gameObject()->AddComponent<Kind>();
        kind->fair();
        return kind;
    }

    // A creature at `at` with a body collider tagged "Bird" on its root and a "head" child collider.
    Target* MakeTarget(const glm::vec3& at, engine::Transform* parent = nullptr) {
        engine::GameObject* go = world->CreateGameObject("target", parent);
        go->SetTag("Bird");
        go->transform()->SetPosition(at);
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        engine::GameObject* head = world->CreateGameObject("head", go->transform());
        head->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, 0.8f));
        head->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        return go->AddComponent<Target>();
    }

    static engine::Collider* Body(engine::Component* c) {
        return c->gameObject()->GetComponent<engine::Collider>();
    }
    static engine::Collider* Head(engine::Component* c) {
        return c->transform()->Find("head")->gameObject()->GetComponent<engine::Collider>();
    }

    // The weapon's shot from its gun camera, aimed at the collider's centre (or
    // far ahead on a miss), striking with what the save's gun and ammunition give.
    Shot AimAt(engine::Collider* collider, bool sniper = false, float influence = 3.0f) {
        Shot shot;
        shot.origin = ShotOrigin(*world, weapon->transform());
        shot.target = glm::vec3(0.0f, 0.0f, 10000.0f);
        if (collider != nullptr) {
            shot.target = collider->transform()->position();
            shot.hit.point = shot.target;
            shot.hit.collider = collider;
            shot.hit.transform = collider->transform();
        }
        bool warned = false;
        shot.power = ShotPower(weapon->WeaponRow(), warned);
        shot.kindPower = static_cast<int>(weapon->WeaponRow().power);
        shot.sniper = sniper;
        shot.influenceLength = influence;
        return shot;
    }
    void Fire(BulletScript* bullet, engine::Collider* collider, bool sniper = false, float influence = 3.0f) {
        bullet->Active(AimAt(collider, sniper, influence));
    }
    void FireWithPower(BulletScript* bullet, engine::Collider* collider, int power) {
        Shot shot = AimAt(collider);
        shot.power = power;
        bullet->Active(shot);
    }

    double Scale() const { return world->time().timeScale; }
    // The lures lying in the world now.
    std::vector<Bait*> Lures() const { return world->FindObjectsOfType<Bait>(); }

    engine::GameObject* pool = nullptr;
    engine::Camera* sceneCamera = nullptr;
    engine::GameObject* hitfx = nullptr;
    FakeWeapon* weapon = nullptr;
    RecordingCaptureBowl bowl;
};

}  // namespace reef::test
