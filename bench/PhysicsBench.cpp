// Collision queries at the sizes a stage reaches: the aim ray (closest hit,
// 1000 units) once a frame, and the blast's sphere overlap (radius 3) a few
// times a shot, against 15, 100 and 1000 colliders.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

// A school of fish spread through a swimming volume in front of the player:
// each fish a body capsule, a head sphere and, for every third one, a fin box.
struct Stage {
    explicit Stage(int colliders) {
        engine::log::SetPrinting(false);
        engine::Random random(7);
        int made = 0;
        for (int fish = 0; made < colliders; ++fish) {
            engine::GameObject* root = world.CreateGameObject("fish" + std::to_string(fish));
            root->transform()->SetPosition(
                {random.Range(-40.0f, 40.0f), random.Range(-10.0f, 10.0f), random.Range(10.0f, 90.0f)});
            root->transform()->SetEulerAngles({0, random.Range(0.0f, 360.0f), 0});
            auto* body = root->AddComponent<engine::CapsuleCollider>();
            body->SetRadius(0.4f);
            body->SetHeight(2.0f);
            body->SetDirection(2);
            if (++made == colliders) {
                break;
            }
            engine::GameObject* head = world.CreateGameObject("head", root->transform());
            head->transform()->SetLocalPosition({0, 0, 1.1f});
            head->AddComponent<engine::SphereCollider>()->SetRadius(0.35f);
            if (++made == colliders) {
                break;
            }
            if (fish % 3 == 0) {
                engine::GameObject* fin = world.CreateGameObject("fin", root->transform());
                fin->transform()->SetLocalPosition({0, 0.5f, 0});
                fin->AddComponent<engine::BoxCollider>()->SetSize({0.05f, 0.6f, 0.8f});
                ++made;
            }
        }
        world.RunFrame(0.02);
    }
    engine::World world;
    engine::Physics& physics = world.Service<engine::Physics>();
};

void BM_AimRaycast(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    engine::Random random(11);
    int hits = 0;
    for (auto _ : state) {
        // Aim across the whole field of view, like a player sweeping the view.
        glm::vec3 direction(random.Range(-0.45f, 0.45f), random.Range(-0.12f, 0.12f), 1.0f);
        engine::RaycastHit hit;
        hits += stage.physics.Raycast({0, 0, 0}, direction, hit, 1000) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AimRaycast)->Arg(15)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BlastOverlap(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    engine::Random random(13);
    size_t found = 0;
    for (auto _ : state) {
        glm::vec3 center(random.Range(-40.0f, 40.0f), random.Range(-10.0f, 10.0f),
                         random.Range(10.0f, 90.0f));
        auto colliders = stage.physics.OverlapSphere(center, 3.0f);
        found += colliders.size();
        benchmark::DoNotOptimize(colliders);
    }
    state.counters["found_avg"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlastOverlap)->Arg(15)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What a frame costs when every fish swims: the physics phase re-places every collider.
void BM_SyncMovingColliders(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    std::vector<engine::Transform*> roots;
    for (engine::GameObject* go : stage.world.rootObjects()) {
        roots.push_back(go->transform());
    }
    for (auto _ : state) {
        for (engine::Transform* t : roots) {
            t->Translate({0, 0, 0.01f});
        }
        stage.physics.RunPhase(stage.world);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SyncMovingColliders)->Arg(15)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
