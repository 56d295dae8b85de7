#pragma once
// The game's set-up, shared by every mode of the executable and by the
// headless harness of the tests and benchmarks: the folders, the settings, the
// resources, the component types, the named layers, the renderer, then the
// window (when one is wanted and can be had) and the drivers.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/WindowDriver.h"
#include "engine/render/Renderer.h"

namespace reef::app {

struct GameSetup {
    std::filesystem::path assets;
    // Resources baked at build time (the sound clips), beside the shipped ones.
    std::filesystem::path generatedAssets;
    // The persistent-data folder (the save); it is created.
    std::filesystem::path dataDir;
    // Looked up before the asset folders (a test's templates).
    std::vector<std::filesystem::path> overlays;
    // Layered over the shipped settings.json, then the key=value overrides.
    std::string settingsFile;
    std::vector<std::string> overrides;
    uint32_t seed = 20261222;
};

// How a window could be had.
enum class WindowOutcome {
    Opened,    // a window with the GL renderer; the interface is drawn over the view
    Headless,  // no display or no GL 3.3 context: the game runs headless (logged)
};

class Game {
public:
    explicit Game(const GameSetup& setup);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::World& world() { return *world_; }
    engine::Renderer& renderer() { return world_->Service<engine::Renderer>(); }
    // The window, once OpenWindow has opened one.
    engine::WindowDriver* window() { return window_.get(); }
    // Made by StartDrivers.
    engine::HeadlessDriver& driver() { return *driver_; }

    // A window, shown or hidden, with the GL renderer behind it. A shown
    // window that SDL could only make on its invisible offscreen driver counts
    // as no display, unless that driver was asked for by name.
    WindowOutcome OpenWindow(engine::WindowVisibility visibility, int width = 1280, int height = 720);
    // Settles the run as headless or not, then makes the headless driver (the
    // fixed step, scripted input, clicks on widgets by name) and the interface,
    // after the window so touches reach widgets in the frame they happen.
    void StartDrivers(bool headless);

private:
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::Resources> resources_;
    std::unique_ptr<engine::WindowDriver> window_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
};

}  // namespace reef::app
