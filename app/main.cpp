// reefhunt: command line, mode selection and wiring of the engine to the game.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/anim/AnimTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/WindowDriver.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "src/GameTypes.h"
#include "src/ports/Ports.h"
#if REEF_HAVE_UI
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "src/ui/RewardAdCard.h"
#endif
#if REEF_HAVE_AUTOPLAY
#include "app/autoplay/AutoplayRunner.h"
#include "app/autoplay/StageStarter.h"
#endif

namespace {

struct Options {
    bool headless = false;
    uint64_t frames = 0;
    std::string dataDir;
    std::string settingsFile;
    std::string assetsDir;
    std::string script;
    std::string screenshot;
    std::string scene;
    uint32_t seed = 20261222;
    std::vector<std::string> overrides;
    int stage = 0;     // 0: no stage, the start scene
    int autoplay = 0;  // stages the bot plays
};

// Frames a headless run lasts when --frames is not given: ten seconds of play.
constexpr uint64_t kDefaultHeadlessFrames = 500;
// Frames before a screenshot is taken when --frames is not given: enough for Start and a first layout.
constexpr uint64_t kDefaultScreenshotFrames = 3;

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

int main(int argc, char** argv) {
    Options opt;
    CLI::App cli{"reefhunt: an underwater shooting and fishing game"};
    cli.add_flag("--headless", opt.headless, "No window and no sound; fixed 1/50 s steps");
    cli.add_option("--frames", opt.frames, "Run this many frames, then exit");
    cli.add_option("--data-dir", opt.dataDir, "The persistent-data folder (saves)");
    cli.add_option("--settings", opt.settingsFile, "A settings file layered over the shipped defaults");
    cli.add_option("--set", opt.overrides, "Override one setting: key=value")->take_all();
    cli.add_option("--assets", opt.assetsDir, "The resources folder");
    cli.add_option("--script", opt.script, "Scripted pointer input (JSON), applied by frame number");
    cli.add_option("--screenshot", opt.screenshot, "Render --frames frames offscreen and write this PNG");
    cli.add_option("--scene", opt.scene, "The scene to load (default: the startScene setting)");
    cli.add_option("--seed", opt.seed, "Seed of the random source");
    cli.add_option("--stage", opt.stage, "Start this stage (its scene, Battle, the selected gun)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--autoplay", opt.autoplay,
                   "Let the bot play this many stages from --stage (default 1), starting each from the menu")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(cli, argc, argv);

    namespace fs = std::filesystem;
    fs::path assets =
        opt.assetsDir.empty() ? engine::AppPaths::DefaultAssets(REEF_ASSETS_DIR) : fs::path(opt.assetsDir);
    fs::path data = opt.dataDir.empty() ? engine::AppPaths::DefaultPersistentData() : fs::path(opt.dataDir);
    engine::AppPaths paths = engine::AppPaths::Make(assets, data);
    std::error_code ec;
    fs::create_directories(paths.persistentData, ec);
    if (ec) {
        engine::log::Error("cannot create the data folder {}: {}", paths.persistentData.string(),
                           ec.message());
    }

    engine::World world;
    world.random().InitState(opt.seed);
    auto& env = world.Service<engine::Environment>();
    env.paths = paths;
    engine::Settings& settings = env.settings;
    settings.LoadFile(paths.assets / "settings.json");
    if (!opt.settingsFile.empty()) {
        settings.LoadFile(opt.settingsFile);
    }
    for (const auto& o : opt.overrides) {
        settings.ApplyOverride(o);
    }
    // Generated resources (clips baked at build time) sit beside the shipped ones.
    engine::Resources resources(world, {paths.assets, fs::path(REEF_GENERATED_ASSETS_DIR)});
    world.SetResources(&resources);
    engine::RegisterPhysicsTypes(world.registry());
    engine::RegisterAnimTypes(world.registry());
    reef::RegisterGameTypes(world.registry());
    reef::InstallGameHooks();
    // Named layers of the content ("fish" for the bowl's food sensors, the showcase and bowl cameras).
    if (auto it = settings.values().find("layers"); it != settings.values().end()) {
        engine::LayerMask::LoadLayerNames(*it, "settings key \"layers\"");
    }

    engine::RegisterRenderTypes(world.registry());
    auto& renderer = world.Service<engine::Renderer>();
#if REEF_HAVE_UI
    if (world.registry().Find("RectTransform") == nullptr) {
        engine::RegisterUiTypes(world.registry());
    }
#endif

    // The bot plays without a window.
    if (opt.autoplay > 0 && !opt.headless) {
        engine::log::Info("--autoplay runs headless");
        opt.headless = true;
    }
    // A screenshot wants pictures: it never runs headless.
    const bool screenshot = !opt.screenshot.empty();
    if (screenshot && opt.headless) {
        engine::log::Warning("--screenshot draws pictures; ignoring --headless");
        opt.headless = false;
    }
    // With --headless nothing touches SDL video or GL.
    std::unique_ptr<engine::WindowDriver> window;
    if (!opt.headless) {
        window = std::make_unique<engine::WindowDriver>(world);
        engine::WindowOptions wo;
        wo.visibility = screenshot ? engine::WindowVisibility::Hidden : engine::WindowVisibility::Shown;
        std::unique_ptr<engine::IRenderBackend> gl;
        bool reported = false;
        if (window->Open(wo)) {
            // SDL falls back to its invisible offscreen driver when there is no display: a game
            // nobody can see is not a windowed run, unless that driver was asked for by name.
            const bool invisible = window->videoDriver() == "offscreen" || window->videoDriver() == "dummy";
            if (!screenshot && invisible && std::getenv("SDL_VIDEODRIVER") == nullptr) {
                engine::log::Warning("no display (SDL chose its {} driver); running headless",
                                     window->videoDriver());
                reported = true;
            } else {
                gl = engine::MakeGlBackend();
            }
        }
        if (!gl) {
            window.reset();
            if (screenshot) {
                engine::log::Error("screenshot {}: no window or OpenGL 3.3 context could be made",
                                   opt.screenshot);
                return 3;
            }
            if (!reported) {
                engine::log::Warning("no window could be opened; running headless");
            }
            opt.headless = true;
        } else {
            renderer.SetBackend(std::move(gl));
#if REEF_HAVE_UI
            // Shown ads get the on-screen card; headless runs let them play unseen.
            reef::InstallRewardAdCard(world);
            // The interface is drawn after the 3D view, from this frame's widgets (headless runs
            // keep layout and touches, and skip building quads nobody sees).
            renderer.SetUiSource([&world](engine::UiDrawList& list) {
                world.Service<engine::UiSystem>().BuildDrawList(list);
            });
            window->SetTextListener([&world](const std::string& text, const std::string& editKey) {
                auto& ui = world.Service<engine::UiSystem>();
                if (editKey == "backspace") {
                    ui.TypeBackspace();
                } else if (editKey == "return") {
                    ui.TypeSubmit();
                } else {
                    ui.TypeText(text);
                }
            });
#endif
        }
    }
    env.headless = opt.headless;
    // The GL backend must go while its context still exists, before the window closes.
    struct BackendRelease {
        engine::Renderer& r;
        ~BackendRelease() { r.SetBackend(nullptr); }
    } release{renderer};

    engine::HeadlessDriver driver(world);
#if REEF_HAVE_UI
    // After both drivers, so touches reach widgets in the frame they happen.
    world.Service<engine::UiSystem>();
    driver.clickWidget = engine::ClickWidget;
#endif
    if (window) {
        window->AddListener([&world](engine::AppEvent e) {
            switch (e) {
                case engine::AppEvent::FocusGained:
                    reef::DeliverApplicationNotice(world, reef::ApplicationNotice::FocusGained);
                    break;
                case engine::AppEvent::FocusLost:
                    reef::DeliverApplicationNotice(world, reef::ApplicationNotice::FocusLost);
                    break;
                case engine::AppEvent::Paused:
                    reef::DeliverApplicationNotice(world, reef::ApplicationNotice::Paused);
                    break;
                case engine::AppEvent::Resumed:
                    reef::DeliverApplicationNotice(world, reef::ApplicationNotice::Resumed);
                    break;
                case engine::AppEvent::Quit:
                    break;  // delivered once, below, however the run ends
            }
        });
    }
    // The save is written however the run ends.
    struct QuitNotice {
        engine::World& w;
        ~QuitNotice() { reef::DeliverApplicationNotice(w, reef::ApplicationNotice::Quit); }
    } quitNotice{world};
    if (!opt.script.empty() && !driver.LoadScript(opt.script)) {
        return 2;
    }
    bool stageStarted = false;
    const std::string startScene = !opt.scene.empty() ? opt.scene : reef::HomeSceneName(settings);
#if REEF_HAVE_AUTOPLAY
    if (opt.autoplay > 0) {
        // The bot starts every stage from the menu, as a player does.
        reef::autoplay::AutoplayRunner runner(world, driver, startScene);
        world.Service<reef::Ports>().WarnAboutStandIns();
        runner.Play(opt.autoplay, opt.stage > 0 ? opt.stage : 1, stdout);
        return 0;
    }
    if (opt.stage > 0) {
        if (!reef::autoplay::StageStarter::Start(world, opt.stage)) {
            return 1;
        }
        stageStarted = true;
    }
#else
    if (opt.autoplay > 0 || opt.stage > 0) {
        engine::log::Error("--stage and --autoplay need the battle libraries, which this build lacks");
        return 1;
    }
#endif
    if (!stageStarted) {
        if (!world.scenes().LoadSceneNow(startScene)) {
            return 1;
        }
    }
    world.Service<reef::Ports>().WarnAboutStandIns();
    if (screenshot) {
        // Fixed steps, so the same command always gives the same picture.
        uint64_t frames = opt.frames != 0 ? opt.frames : kDefaultScreenshotFrames;
        for (uint64_t i = 0; i < frames && !world.quitRequested(); ++i) {
            window->RunFrame(driver.step());
        }
        if (!renderer.SaveScreenshot(opt.screenshot)) {
            return 3;
        }
        std::printf("screenshot=%s width=%d height=%d\n", opt.screenshot.c_str(), world.screen().width,
                    world.screen().height);
        PrintTimings(world);
        return 0;
    }
    if (window) {
        window->Run(opt.frames);
        PrintTimings(world);
        return 0;
    }
    uint64_t frames = opt.frames != 0 ? opt.frames : kDefaultHeadlessFrames;
    driver.RunFrames(frames);
    PrintTimings(world);
    return 0;
}
