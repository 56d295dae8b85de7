// The cost of a battle-like frame (the sea scene, 15 creatures, the gun and
// 40 interface widgets, each a panel with a line of text) against a frame that
// only clears, at 1280x720 with the GL backend (SDL_VIDEODRIVER=offscreen when
// no display is named). The target is a battle frame under 5x a clear-only one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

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
        // The backend frees its GL objects in whatever context is current: make it this one's.
        window->MakeCurrent();
        renderer->SetBackend(nullptr);
        window.reset();
    }
    void Frame() {
        window->RunFrame(0.02);
        renderer->backend().WaitIdle();
    }
};

// The plainest frame: clear and present, the view at full size so no upscale is paid for.
void SetUpClearOnly(RenderRig& rig) {
    rig.renderer->SetSceneScale(1.0f);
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
    auto makeImage = [](int size, uint8_t value) {
        engine::UiImage img;
        img.id = engine::NextUiImageId();
        img.width = img.height = size;
        img.rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, value);
        img.version = 1;
        return img;
    };
    static engine::UiImage panel = makeImage(64, 200);
    static engine::UiImage glyphs = makeImage(512, 255);  // stands in for a glyph atlas page
    // `cell` >= 0: a glyph, which samples its own cell of the page at one texel a pixel.
    auto quad = [&](float x, float y, float w, float h, const engine::UiImage* image, int cell = -1) {
        engine::UiQuad q;
        q.corners[0] = {x, y};
        q.corners[1] = {x + w, y};
        q.corners[2] = {x + w, y + h};
        q.corners[3] = {x, y + h};
        q.color = {1, 1, 1, 0.8f};
        q.image = image;
        if (cell >= 0) {
            const float u0 = static_cast<float>(cell % 32) * 16.0f / 512.0f;
            const float v0 = static_cast<float>(cell / 32) * 16.0f / 512.0f;
            const float du = w / 512.0f;
            const float dv = h / 512.0f;
            q.uv[0] = {u0, v0 + dv};
            q.uv[1] = {u0 + du, v0 + dv};
            q.uv[2] = {u0 + du, v0};
            q.uv[3] = {u0, v0};
        }
        ui.quads.push_back(q);
    };
    // Each widget: its panel, then eight glyphs of its label, as the interface module emits them.
    for (int i = 0; i < 40; ++i) {
        float x = static_cast<float>(i % 10) * 120 + 20;
        float y = static_cast<float>(i / 10) * 60 + 20;
        quad(x, y, 100, 40, i % 2 == 0 ? &panel : nullptr);
        for (int g = 0; g < 8; ++g)
            quad(x + 6 + static_cast<float>(g) * 11, y + 12, 10, 16, &glyphs, i * 8 + g);
    }
}

// CPU seconds of the whole process, the rasteriser's worker threads included: the work a frame
// costs, which other load on the machine does not inflate the way it inflates wall time.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds of this thread alone: where the GL driver turns vertices into triangles and hands
// them to its rasteriser threads.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One frame's cost: wall seconds, CPU seconds of the whole process and of this thread.
struct FrameCost {
    double wall = 0;
    double cpu = 0;
    double mainCpu = 0;
};

FrameCost TimeFrame(RenderRig& rig) {
    auto start = std::chrono::steady_clock::now();
    double cpu = ProcessCpuSeconds();
    double own = ThreadCpuSeconds();
    rig.Frame();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            ProcessCpuSeconds() - cpu, ThreadCpuSeconds() - own};
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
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

// state.range(0): the 3D view's share of the screen in percent; 0 keeps the renderer's default.
// Each iteration draws one clear-only frame and one battle frame, in two windows side by side, and
// the ratio compares their medians: load elsewhere on the machine then weighs on both alike, where
// a clear-only figure taken once before the run made the ratio swing by half from run to run.
// The time reported is the battle frame's.
void BM_RenderBattleFrame(benchmark::State& state) {
    RenderRig clearRig;
    RenderRig rig;
    if (!clearRig.ok || !rig.ok) {
        state.SkipWithError("no GL 3.3 context (install Mesa EGL, or set SDL_VIDEODRIVER)");
        return;
    }
    SetUpClearOnly(clearRig);
    SetUpBattle(rig);
    if (state.range(0) > 0)
        rig.renderer->SetSceneScale(static_cast<float>(state.range(0)) / 100.0f);
    for (int i = 0; i < 10; ++i) {  // uploads, warm up
        clearRig.Frame();
        rig.Frame();
    }
    // REEF_BENCH_SCREENSHOT=file.png keeps a picture of the measured frame, to check that a change
    // that makes it cheaper leaves its looks alone.
    if (const char* shot = std::getenv("REEF_BENCH_SCREENSHOT"); shot != nullptr && state.range(0) == 0)
        rig.renderer->SaveScreenshot(shot);
    std::vector<double> clearWall;
    std::vector<double> battleWall;
    double clearCpu = 0;
    double battleCpu = 0;
    double mainCpu = 0;
    for (auto _ : state) {
        const FrameCost clear = TimeFrame(clearRig);
        const FrameCost battle = TimeFrame(rig);
        state.SetIterationTime(battle.wall);
        clearWall.push_back(clear.wall);
        battleWall.push_back(battle.wall);
        clearCpu += clear.cpu;
        battleCpu += battle.cpu;
        mainCpu += battle.mainCpu;
    }
    const double n = static_cast<double>(std::max<size_t>(battleWall.size(), 1));
    const double clearMedian = Median(clearWall);
    const double battleMedian = Median(battleWall);
    state.counters["clear_ms"] = clearMedian * 1e3;
    state.counters["battle_ms"] = battleMedian * 1e3;
    state.counters["ratio_to_clear"] = clearMedian > 0 ? battleMedian / clearMedian : 0;
    // The same comparison in CPU time of all threads (the rasteriser's workers included).
    state.counters["cpu_ms"] = battleCpu / n * 1e3;
    state.counters["clear_cpu_ms"] = clearCpu / n * 1e3;
    state.counters["cpu_ratio_to_clear"] = clearCpu > 0 ? battleCpu / clearCpu : 0;
    // Where the GL driver shades vertices and sets up and bins triangles: on a software rasteriser
    // with many cores, the part no worker thread can take.
    state.counters["main_cpu_ms"] = mainCpu / n * 1e3;
    engine::FrameData frame;
    rig.window->MakeCurrent();
    rig.renderer->BuildFrame(frame);
    state.counters["draw_items"] = static_cast<double>(frame.items.size());
    // What the backend was handed: the meshes in view, coarse where they are small, patches of the
    // seabed in view only.
    const engine::RenderStats drawn = rig.renderer->backend().lastFrameStats();
    state.counters["draw_calls"] = static_cast<double>(drawn.drawCalls);
    state.counters["triangles"] = static_cast<double>(drawn.triangles);
}
BENCHMARK(BM_RenderBattleFrame)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
// The same frame with the 3D view at full, three-quarter and half size, for comparison.
BENCHMARK(BM_RenderBattleFrame)->Arg(100)->Arg(75)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
