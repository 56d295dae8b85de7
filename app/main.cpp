// reefhunt: command line, mode selection and wiring of the engine to the game.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "engine/platform/HeadlessDriver.h"
#include "src/GameTypes.h"

namespace {

struct Options {
    bool headless = false;
    uint64_t frames = 0;
    std::string dataDir;
    std::string settingsFile;
    std::string assetsDir;
    std::string script;
    uint32_t seed = 20261222;
    std::vector<std::string> overrides;
};

// Frames a headless run lasts when --frames is not given: ten seconds of play.
constexpr uint64_t kDefaultHeadlessFrames = 500;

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
    cli.add_option("--script", opt.script, "Scripted pointer input (JSON) for headless runs");
    cli.add_option("--seed", opt.seed, "Seed of the random source");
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
    reef::RegisterGameTypes(world.registry());

    if (!opt.headless) {
        // The window backend comes with the renderer; until then every run is headless.
        engine::log::Warning("no window backend in this build; running headless");
        opt.headless = true;
    }
    env.headless = opt.headless;

    engine::HeadlessDriver driver(world);
    if (!opt.script.empty() && !driver.LoadScript(opt.script)) {
        return 2;
    }
    const std::string startScene = settings.GetString("startScene", "Menu");
    if (!world.scenes().LoadSceneNow(startScene)) {
        return 1;
    }
    uint64_t frames = opt.frames != 0 ? opt.frames : kDefaultHeadlessFrames;
    driver.RunFrames(frames);
    PrintTimings(world);
    return 0;
}
