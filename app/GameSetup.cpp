#include "app/GameSetup.h"

#include <cstdlib>
#include <utility>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/io/Paths.h"
#include "engine/io/Settings.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "src/GameTypes.h"
#include "src/core/AccessOptions.h"
#include "src/ui/RewardAdCard.h"

namespace reef::app {

namespace fs = std::filesystem;

Game::Game(const GameSetup& setup) : world_(std::make_unique<engine::World>()) {
    engine::World& world = *world_;
    world.random().InitState(setup.seed);
    auto& env = world.Service<engine::Environment>();
    env.paths = engine::AppPaths::Make(setup.assets, setup.dataDir);
    std::error_code ec;
    fs::create_directories(env.paths.persistentData, ec);
    if (ec) {
        engine::log::Error("cannot create the data folder {}: {}", env.paths.persistentData.string(),
                           ec.message());
    }
    engine::Settings& settings = env.settings;
    settings.LoadFile(setup.assets / "settings.json");
    // The player's own choices from the settings panel; a file named on the command line still wins.
    if (std::error_code missing; fs::exists(env.userSettingsFile(), missing)) {
        settings.LoadFile(env.userSettingsFile());
    }
    if (!setup.settingsFile.empty()) {
        settings.LoadFile(setup.settingsFile);
    }
    for (const std::string& o : setup.overrides) {
        settings.ApplyOverride(o);
    }
    // A development aid: the game's wall clock runs ahead of the system's (idle
    // income, stamina, daily gifts), so a restart "hours later" needs no wait.
    if (const double hours = settings.GetDouble("clockShiftHours", 0); hours != 0) {
        world.SetClock(std::make_unique<engine::ShiftedClock>(static_cast<int64_t>(hours * 3600)));
        engine::log::Info("the wall clock runs {} hours ahead of the system's (setting clockShiftHours)",
                          hours);
    }
    access_options::ReportAccessOptions(world);
    std::vector<fs::path> folders = setup.overlays;
    folders.push_back(setup.assets);
    folders.push_back(setup.generatedAssets);
    resources_ = std::make_unique<engine::Resources>(world, std::move(folders));
    world.SetResources(resources_.get());
    engine::RegisterPhysicsTypes(world.registry());
    engine::RegisterAnimTypes(world.registry());
    RegisterGameTypes(world.registry());
    InstallGameHooks();
    // Named layers of the content ("fish" for the bowl's food sensors, the showcase and bowl cameras).
    if (auto it = settings.values().find("layers"); it != settings.values().end()) {
        engine::LayerMask::LoadLayerNames(*it, "settings key \"layers\"");
    }
    engine::RegisterRenderTypes(world.registry());
    world.Service<engine::Renderer>();
    if (world.registry().Find("RectTransform") == nullptr) {
        engine::RegisterUiTypes(world.registry());
    }
}

Game::~Game() {
    // The GL backend goes while its context still exists, before the window closes.
    if (window_) {
        renderer().SetPresenter(nullptr);
        renderer().SetBackend(nullptr);
    }
    driver_.reset();
    window_.reset();
    world_.reset();
    resources_.reset();
}

WindowOutcome Game::OpenWindow(engine::WindowVisibility visibility, int width, int height) {
    engine::World& world = *world_;
    window_ = std::make_unique<engine::WindowDriver>(world);
    engine::WindowOptions options;
    options.visibility = visibility;
    options.width = width;
    options.height = height;
    options.fullscreen = world.Service<engine::Environment>().settings.GetBool("window.fullscreen", false);
    std::unique_ptr<engine::IRenderBackend> gl;
    bool reported = false;
    if (window_->Open(options)) {
        // SDL falls back to its invisible offscreen driver when there is no display: a game
        // nobody can see is not a windowed run, unless that driver was asked for by name.
        const bool invisible = window_->videoDriver() == "offscreen" || window_->videoDriver() == "dummy";
        if (visibility == engine::WindowVisibility::Shown && invisible &&
            std::getenv("SDL_VIDEODRIVER") == nullptr) {
            engine::log::Warning("no display (SDL chose its {} driver); running headless",
                                 window_->videoDriver());
            reported = true;
        } else {
            gl = engine::MakeGlBackend();
        }
    }
    if (!gl) {
        window_.reset();
        if (!reported) {
            engine::log::Warning("no window could be opened; running headless");
        }
        return WindowOutcome::Headless;
    }
    renderer().SetBackend(std::move(gl));
    // Steps the window's loop runs to catch up with the clock are not drawn.
    window_->setDrawing = [this](bool on) { renderer().SetDrawing(on); };
    renderer().SetPresenter([this] {
        if (window_) {
            window_->Present();
        }
    });
    // Quiet while the game's own copy (a replay watched again) plays in the window's place.
    window_->setSilenced = [&world](bool silenced) {
        world.Service<engine::Audio>().backend().SetSilenced(silenced);
    };
    // Shown ads get the on-screen card; headless runs let them play unseen.
    InstallRewardAdCard(world);
    // The interface is drawn after the 3D view, from this frame's widgets (headless runs
    // keep layout and touches, and skip building quads nobody sees).
    renderer().SetUiSource(
        [&world](engine::UiDrawList& list) { world.Service<engine::UiSystem>().BuildDrawList(list); });
    window_->SetTextListener([&world](const std::string& text, const std::string& editKey) {
        auto& ui = world.Service<engine::UiSystem>();
        if (editKey == "backspace") {
            ui.TypeBackspace();
        } else if (editKey == "return") {
            ui.TypeSubmit();
        } else {
            ui.TypeText(text);
        }
    });
    return WindowOutcome::Opened;
}

void Game::StartDrivers(bool headless) {
    world_->Service<engine::Environment>().headless = headless;
    driver_ = std::make_unique<engine::HeadlessDriver>(*world_);
    // The bot and scripts press menu buttons by name.
    driver_->clickWidget = engine::ClickWidget;
    if (window_) {
        // Scripts' "screenshot" entries: the picture of the frame drawn last.
        driver_->screenshot = [this](engine::World&, const std::string& file) {
            return renderer().SaveScreenshot(file);
        };
    }
    world_->Service<engine::UiSystem>();
}

}  // namespace reef::app
