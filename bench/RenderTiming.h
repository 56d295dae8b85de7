#pragma once
// What the render benchmarks share: a hidden 1280x720 window with the GL backend for a frame that
// only clears, the CPU clocks of the process and of this thread, and the loop that draws one
// clear-only frame and one measured frame per iteration and compares their medians.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/platform/WindowDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameData.h"
#include "engine/render/Renderer.h"

namespace reef_bench {

// A world with a 1280x720 hidden window and the GL backend; `ok` is false when no context can be made.
struct RenderRig {
    engine::World world;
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
    // The plainest frame: clear and present, the view at full size so no upscale is paid for.
    void SetUpClearOnly() {
        renderer->SetSceneScale(1.0f);
        engine::GameObject* cam = world.CreateGameObject("cam");
        cam->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::SolidColor;
    }
};

// CPU seconds of the whole process, the rasteriser's worker threads included: the work a frame
// costs, which other load on the machine does not inflate the way it inflates wall time.
inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds of this thread alone: where the GL driver turns vertices into triangles and hands
// them to its rasteriser threads.
inline double ThreadCpuSeconds() {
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

inline FrameCost TimeFrame(const std::function<void()>& frame) {
    auto start = std::chrono::steady_clock::now();
    double cpu = ProcessCpuSeconds();
    double own = ThreadCpuSeconds();
    frame();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            ProcessCpuSeconds() - cpu, ThreadCpuSeconds() - own};
}

inline double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Each iteration draws one clear-only frame and one measured frame, in two windows side by side,
// and the ratio compares their medians: load elsewhere on the machine then weighs on both alike,
// where a clear-only figure taken once before the run made the ratio swing by half from run to
// run. The time reported is the measured frame's. `measured` draws the frame and waits for it;
// `renderer` (its window's context made current by `makeCurrent`) gives the frame's statistics.
inline void CompareWithClearFrames(benchmark::State& state, RenderRig& clear,
                                   const std::function<void()>& measured, engine::Renderer& renderer,
                                   const std::function<void()>& makeCurrent) {
    std::vector<double> clearWall;
    std::vector<double> frameWall;
    double clearCpu = 0;
    double frameCpu = 0;
    double mainCpu = 0;
    for (auto _ : state) {
        const FrameCost c = TimeFrame([&] { clear.Frame(); });
        const FrameCost f = TimeFrame(measured);
        state.SetIterationTime(f.wall);
        clearWall.push_back(c.wall);
        frameWall.push_back(f.wall);
        clearCpu += c.cpu;
        frameCpu += f.cpu;
        mainCpu += f.mainCpu;
    }
    const double n = static_cast<double>(std::max<size_t>(frameWall.size(), 1));
    const double clearMedian = Median(clearWall);
    const double frameMedian = Median(frameWall);
    state.counters["clear_ms"] = clearMedian * 1e3;
    state.counters["frame_ms"] = frameMedian * 1e3;
    state.counters["ratio_to_clear"] = clearMedian > 0 ? frameMedian / clearMedian : 0;
    // The same comparison in CPU time of all threads (the rasteriser's workers included).
    state.counters["cpu_ms"] = frameCpu / n * 1e3;
    state.counters["clear_cpu_ms"] = clearCpu / n * 1e3;
    state.counters["cpu_ratio_to_clear"] = clearCpu > 0 ? frameCpu / clearCpu : 0;
    // Where the GL driver shades vertices and sets up and bins triangles: on a software rasteriser
    // with many cores, the part no worker thread can take.
    state.counters["main_cpu_ms"] = mainCpu / n * 1e3;
    engine::FrameData frame;
    makeCurrent();
    renderer.BuildFrame(frame);
    state.counters["draw_items"] = static_cast<double>(frame.items.size());
    // What the backend was handed: the meshes in view, coarse where they are small, patches of the
    // seabed in view only.
    const engine::RenderStats drawn = renderer.backend().lastFrameStats();
    state.counters["draw_calls"] = static_cast<double>(drawn.drawCalls);
    state.counters["triangles"] = static_cast<double>(drawn.triangles);
}

}  // namespace reef_bench
