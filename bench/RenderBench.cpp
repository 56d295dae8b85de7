// The cost of a battle-like frame (the sea scene, 15 creatures, the gun and
// 40 interface quads) against a frame that only clears, at 1280x720 with
// the GL backend (SDL_VIDEODRIVER=offscreen when no display is named).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "engine/platform/WindowDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace {

using engine::World;

// A world with a 1280x720 hidden window and the GL backend; `ok` is false when no context can be made.
struct RenderRig {
    World world;
    std::unique_ptr<engine::Resources> resources;
    std::unique_ptr<engine::WindowDriver> window;
    engine::Renderer* renderer = nullptr;
    bool ok = false;

    RenderRig() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::log::SetPrinting(false);
        resources =
            std::make_unique<engine::Resources>(world, std::vector<std::filesystem::path>{REEF_ASSETS_DIR});
        world.SetResources(resources.get());
        engine::RegisterRenderTypes(world.registry());
        renderer = &world.Service<engine::Renderer>();
        window = std::make_unique<engine::WindowDriver>(world);
        engine::WindowOptions options;
        options.visibility = engine::WindowVisibility::Hidden;
        if (!window->Open(options))
            return;
        auto gl = engine::MakeGlBackend();
        if (!gl)
            return;
        renderer->SetBackend(std::move(gl));
        ok = true;
    }
    ~RenderRig() {
        renderer->SetBackend(nullptr);
        window.reset();
    }
    void Frame() {
        window->RunFrame(0.02);
        renderer->backend().WaitIdle();
    }
};

void SetUpClearOnly(RenderRig& rig) {
    engine::GameObject* cam = rig.world.CreateGameObject("cam");
    cam->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::SolidColor;
}

void SetUpBattle(RenderRig& rig) {
    rig.world.scenes().LoadSceneNow("RenderFixture");
    // The fixture has eleven creatures; a battle has fifteen.
    int creatures = static_cast<int>(rig.world.FindGameObjectsWithTag("Bird").size());
    engine::GameObject* fish = rig.world.Find("BlueTang");
    for (int i = creatures; i < 15 && fish != nullptr; ++i) {
        engine::GameObject* copy = rig.world.Instantiate(fish);
        copy->transform()->SetPosition({-4.0f + 2.5f * static_cast<float>(i - creatures), 4.5f, 9.0f});
    }
    engine::UiDrawList& ui = rig.renderer->uiDrawList();
    static engine::UiImage panel = [] {
        engine::UiImage img;
        img.id = engine::NextUiImageId();
        img.width = img.height = 64;
        img.rgba.assign(64 * 64 * 4, 200);
        img.version = 1;
        return img;
    }();
    for (int i = 0; i < 40; ++i) {
        engine::UiQuad q;
        float x = static_cast<float>(i % 10) * 120 + 20;
        float y = static_cast<float>(i / 10) * 60 + 20;
        q.corners[0] = {x, y};
        q.corners[1] = {x + 100, y};
        q.corners[2] = {x + 100, y + 40};
        q.corners[3] = {x, y + 40};
        q.color = {1, 1, 1, 0.8f};
        q.image = i % 2 == 0 ? &panel : nullptr;
        ui.quads.push_back(q);
    }
}

double SecondsPerFrame(RenderRig& rig, int frames) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        rig.Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_ClearOnlyFrame(benchmark::State& state) {
    RenderRig rig;
    if (!rig.ok) {
        state.SkipWithError("no GL 3.3 context (install Mesa EGL, or set SDL_VIDEODRIVER)");
        return;
    }
    SetUpClearOnly(rig);
    rig.Frame();
    for (auto _ : state)
        rig.Frame();
}
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond);

void BM_BattleFrame(benchmark::State& state) {
    double clearSeconds = 0;
    {
        RenderRig clear;
        if (!clear.ok) {
            state.SkipWithError("no GL 3.3 context (install Mesa EGL, or set SDL_VIDEODRIVER)");
            return;
        }
        SetUpClearOnly(clear);
        SecondsPerFrame(clear, 10);  // warm up
        clearSeconds = SecondsPerFrame(clear, 100);
    }
    RenderRig rig;
    if (!rig.ok) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    SetUpBattle(rig);
    SecondsPerFrame(rig, 10);  // uploads, warm up
    double battleSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        rig.Frame();
        battleSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    state.counters["clear_ms"] = clearSeconds * 1e3;
    state.counters["ratio_to_clear"] =
        frames > 0 && clearSeconds > 0 ? battleSeconds / static_cast<double>(frames) / clearSeconds : 0;
    engine::FrameData frame;
    rig.renderer->BuildFrame(frame);
    double triangles = 0;
    for (const engine::DrawItem& item : frame.items) {
        triangles += static_cast<double>(item.mesh->triangleCount());
    }
    state.counters["draw_items"] = static_cast<double>(frame.items.size());
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
