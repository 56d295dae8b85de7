#include "app/Modes.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "app/StageStarter.h"
#include "app/autoplay/AutoplayRunner.h"
#include "app/journey/Journey.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "src/GameTypes.h"
#include "src/ports/Ports.h"

namespace reef::app {

namespace {

// Frames a headless run lasts when --frames is not given: ten seconds of play.
constexpr uint64_t kDefaultHeadlessFrames = 500;
// Frames before a screenshot is taken when --frames is not given: enough for Start and a first layout.
constexpr uint64_t kDefaultScreenshotFrames = 3;

std::string StartSceneName(Game& game, const Options& options) {
    return !options.scene.empty() ? options.scene
                                  : HomeSceneName(game.world().Service<engine::Environment>().settings);
}

// --stage's stage, or the start scene; false (logged) when it cannot be loaded.
bool StartGame(Game& game, const Options& options) {
    engine::World& world = game.world();
    const bool started = options.stage > 0 ? StageStarter::StartRecorded(world, options.stage).has_value()
                                           : world.scenes().LoadSceneNow(StartSceneName(game, options));
    if (started) {
        world.Service<Ports>().WarnAboutStandIns();
    }
    return started;
}

void PrintTimings(const engine::World& world) {
    const engine::PhaseTimings& t = world.timings();
    std::printf("frames=%llu\n", static_cast<unsigned long long>(t.frames));
    double total = 0;
    for (size_t i = 0; i < t.seconds.size(); ++i) {
        double s = t.seconds[i];
        total += s;
        std::printf("phase=%s total_ms=%.3f per_frame_us=%.2f\n",
                    engine::FramePhaseName(static_cast<engine::FramePhase>(i)), s * 1e3,
                    t.frames ? s * 1e6 / static_cast<double>(t.frames) : 0.0);
    }
    std::printf("phase=all total_ms=%.3f per_frame_us=%.2f\n", total * 1e3,
                t.frames ? total * 1e6 / static_cast<double>(t.frames) : 0.0);
}

}  // namespace

std::optional<int> PrepareRun(Game& game, const Options& options) {
    bool headless = options.headless;
    if (!headless) {
        const bool screenshot = options.mode() == Mode::Screenshot || options.mode() == Mode::Journey;
        const auto visibility =
            screenshot ? engine::WindowVisibility::Hidden : engine::WindowVisibility::Shown;
        if (game.OpenWindow(visibility, options.width, options.height) == WindowOutcome::Headless) {
            if (screenshot) {
                engine::log::Error("{}: no window or OpenGL 3.3 context could be made",
                                   options.journey.empty() ? options.screenshot : options.journey);
                return kExitNoPicture;
            }
            headless = true;
        }
    }
    game.StartDrivers(headless);
    if (!options.script.empty() && !game.driver().LoadScript(options.script)) {
        return kExitBadScript;
    }
    return std::nullopt;
}

int RunPlay(Game& game, const Options& options) {
    if (!StartGame(game, options)) {
        return kExitNoStart;
    }
    if (engine::WindowDriver* window = game.window()) {
        // The first frame on its own, announced as soon as it is shown: bench/run_all.py times the
        // line's arrival from the process's start (how long a player looks at an empty window).
        // Printed from the presenter, so a scene switch asked for in that frame comes after it.
        const auto start = std::chrono::steady_clock::now();
        window->firstShown = [start] {
            std::printf(
                "first_frame=shown frame_ms=%.1f\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            std::fflush(stdout);
        };
        window->Run(1);
        if (options.frames != 1 && !game.world().quitRequested()) {
            window->Run(options.frames == 0 ? 0 : options.frames - 1);
        }
    } else {
        game.driver().RunFrames(options.frames != 0 ? options.frames : kDefaultHeadlessFrames,
                                options.realtime ? engine::HeadlessDriver::Pacing::WallClock
                                                 : engine::HeadlessDriver::Pacing::AsFastAsPossible);
    }
    PrintTimings(game.world());
    return kExitOk;
}

int RunScreenshot(Game& game, const Options& options) {
    if (!StartGame(game, options)) {
        return kExitNoStart;
    }
    engine::World& world = game.world();
    // Fixed steps, so the same command always gives the same picture.
    const uint64_t frames = options.frames != 0 ? options.frames : kDefaultScreenshotFrames;
    for (uint64_t i = 0; i < frames && !world.quitRequested(); ++i) {
        game.window()->RunFrame(game.driver().step());
    }
    if (!game.renderer().SaveScreenshot(options.screenshot)) {
        return kExitNoPicture;
    }
    std::printf("screenshot=%s width=%d height=%d\n", options.screenshot.c_str(), world.screen().width,
                world.screen().height);
    PrintTimings(world);
    return kExitOk;
}

int RunAutoplay(Game& game, const Options& options) {
    // The bot starts every stage from the menu, as a player does.
    autoplay::AutoplayRunner runner(game.world(), game.driver(), StartSceneName(game, options));
    game.world().Service<Ports>().WarnAboutStandIns();
    runner.Play(options.autoplay, options.stage > 0 ? options.stage : 1, stdout);
    return kExitOk;
}

int RunJourney(Game& game, const Options& options) {
    if (!StartGame(game, options)) {
        return kExitNoStart;
    }
    engine::Renderer& renderer = game.renderer();
    // Only the frames before its checkpoints are drawn.
    journey::Picture picture{
        [&renderer](bool on) { renderer.SetDrawing(on); },
        [&renderer](const std::filesystem::path& file) { return renderer.SaveScreenshot(file); },
        [&renderer](std::vector<uint8_t>& rgba, int& w, int& h) {
            return renderer.backend().ReadPixels(rgba, w, h);
        }};
    return journey::RunJourney(game.world(), game.driver(), std::move(picture), options.journey,
                               options.pictures, stdout);
}

QuitNotice::~QuitNotice() {
    world_.DeliverNotice(engine::ApplicationNotice::Quit);
}

}  // namespace reef::app
