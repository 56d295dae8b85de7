// The game's own frames against a frame that only clears, at 1280x720 with the GL backend
// (SDL_VIDEODRIVER=offscreen when no display is named): each shipped stage scene as its stage
// starts it (its creatures, the gun, the battle screen) and the home screen, set up as the
// executable sets up a windowed run. The target is a frame under 5x a clear-only one.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "app/StageStarter.h"
#include "bench/RenderTiming.h"
#include "engine/io/Environment.h"
#include "src/GameTypes.h"

namespace {

namespace fs = std::filesystem;

// Frames before measuring: the weapon is revealed a second into a stage, the menu settles its pages.
constexpr int kWarmUpFrames = 75;
constexpr int kSettleFrames = 300;

// state.range(0): the stage to start (1, 21 and 41 open the three stage scenes), or 0 for the home
// screen. state.range(1): 0 draws the view at the shipped scale; 1 lets it adapt to the frame
// budget as a windowed run does, each frame reporting its own length, and counts the frames that
// kept to the budget.
void BM_RenderGameFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // nothing is heard; SDL would try a sound card first
    engine::log::SetPrinting(false);
    const int stage = static_cast<int>(state.range(0));
    reef_bench::RenderRig clearRig;
    if (!clearRig.ok) {
        state.SkipWithError("no GL 3.3 context (install Mesa EGL, or set SDL_VIDEODRIVER)");
        return;
    }
    clearRig.SetUpClearOnly();
    const fs::path data =
        fs::temp_directory_path() / ("reef_stage_render_bench_" + std::to_string(::getpid()));
    {
        reef::app::GameSetup setup;
        setup.assets = REEF_ASSETS_DIR;
        setup.generatedAssets = REEF_ASSETS_DIR;  // sound clips are not needed: nothing is heard
        setup.dataDir = data;
        reef::app::Game game(setup);
        if (game.OpenWindow(engine::WindowVisibility::Hidden) != reef::app::WindowOutcome::Opened) {
            state.SkipWithError("no GL 3.3 context for the game's window");
            return;
        }
        game.StartDrivers(false);
        engine::World& world = game.world();
        const bool started = stage > 0 ? reef::app::StageStarter::Start(world, stage).has_value()
                                       : world.scenes().LoadSceneNow(reef::HomeSceneName(
                                             world.Service<engine::Environment>().settings));
        if (!started) {
            state.SkipWithError("the scene could not be started (are the scenes in assets/Scenes?)");
            return;
        }
        engine::WindowDriver& window = *game.window();
        engine::Renderer& renderer = game.renderer();
        const bool adaptive = state.range(1) != 0;
        const double budget = 1.0 / world.time().targetFrameRate;
        size_t framesDrawn = 0;
        size_t framesInBudget = 0;
        auto frame = [&] {
            const auto start = std::chrono::steady_clock::now();
            window.RunFrame(game.driver().step());
            renderer.backend().WaitIdle();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (adaptive) {
                world.time().lastFrameWorkSeconds = seconds;
            }
            ++framesDrawn;
            framesInBudget += seconds <= budget ? 1 : 0;
        };
        // An adapting view is given time to settle first.
        for (int i = 0; i < (adaptive ? kSettleFrames : kWarmUpFrames); ++i) {
            clearRig.Frame();
            frame();
        }
        // REEF_BENCH_SCREENSHOT_DIR=dir keeps a picture of each measured scene, to check that a change
        // that makes it cheaper leaves its looks alone.
        if (const char* dir = std::getenv("REEF_BENCH_SCREENSHOT_DIR"); dir != nullptr) {
            renderer.SaveScreenshot(
                (fs::path(dir) / ("game_frame_" + std::to_string(stage) + ".png")).string());
        }
        framesDrawn = framesInBudget = 0;
        reef_bench::CompareWithClearFrames(state, clearRig, frame, renderer, [&] { window.MakeCurrent(); });
        state.counters["scene_scale"] = renderer.sceneScale();
        state.counters["in_budget"] =
            framesDrawn > 0 ? static_cast<double>(framesInBudget) / static_cast<double>(framesDrawn) : 0;
    }
    fs::remove_all(data);
}
BENCHMARK(BM_RenderGameFrame)
    ->Args({1, 0})
    ->Args({21, 0})
    ->Args({41, 0})
    ->Args({0, 0})
    ->ArgNames({"stage", "adaptive"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Stage 1 with the view adapting.
BENCHMARK(BM_RenderGameFrame)
    ->Args({1, 1})
    ->ArgNames({"stage", "adaptive"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
