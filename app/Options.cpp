/*
 * Turns the command line into Options and those into the GameSetup that Game is built from.
 * ParseOptions lets CLI11 fill the fields, then settles flags that contradict each other and reads
 * the window size, so later code sees the adjusted values. Options::mode picks a single run from
 * the fields, and Options::Setup fills in default folders. For a replay, Setup takes its data
 * folder from the caller, normally the path of a ReplayDataFolder that has to outlive the game.
 */
#include "app/Options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace reef::app {

ReplayDataFolder::ReplayDataFolder() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "reefhunt-replay-XXXXXX").string();
    // mkdtemp creates the folder and replaces the XXXXXX inside the string itself, so the pattern
    // has to be a writable buffer and holds the real name afterwards. made_ records whether this
    // object owns the folder, which decides if the destructor may delete it.
    made_ = ::mkdtemp(pattern.data()) != nullptr;
    if (!made_) {
        engine::log::Error("replay: no data folder of its own can be made under {} ({}); using {}",
                           base.string(), std::strerror(errno), pattern);
    }
    path_ = pattern;
}

ReplayDataFolder::~ReplayDataFolder() {
    if (!made_) {
        // Not ours: whatever is there stays.
        return;
    }
    std::error_code ec;
    // The error_code overload reports a failed removal instead of throwing out of a destructor.
    std::filesystem::remove_all(path_, ec);
    if (ec) {
        engine::log::Warning("replay: its data folder {} could not be removed: {}", path_.string(),
                             ec.message());
    }
}

Mode Options::mode() const {
    // The order of these tests is the precedence when several are given: autoplay, journey,
    // replay, screenshot, then plain play. With both --journey and --screenshot the mode is
    // Journey.
    if (autoplay > 0) {
        return Mode::Autoplay;
    }
    if (!journey.empty()) {
        return Mode::Journey;
    }
    if (!replay.empty()) {
        return Mode::Replay;
    }
    return screenshot.empty() ? Mode::Play : Mode::Screenshot;
}

GameSetup Options::Setup(const std::filesystem::path& replayData) const {
    GameSetup setup;
    setup.assets = assetsDir.empty() ? engine::AppPaths::DefaultAssets(REEF_ASSETS_DIR)
                                     : std::filesystem::path(assetsDir);
    setup.generatedAssets = REEF_GENERATED_ASSETS_DIR;
    setup.dataDir =
        dataDir.empty() ? engine::AppPaths::DefaultPersistentData() : std::filesystem::path(dataDir);
    setup.settingsFile = settingsFile;
    setup.overrides = overrides;
    if (!replay.empty()) {
        // Replaces even a folder given with --data-dir. The parameter defaults to an empty path,
        // so a caller with a replay has to pass a real one.
        setup.dataDir = replayData;
        // A replay is no play: the event log hears nothing of it, whatever else was set.
        setup.overrides.push_back("logServerUrl=");
    }
    setup.seed = seed;
    return setup;
}

std::variant<Options, int> ParseOptions(int argc, char** argv) {
    Options opt;
    CLI::App cli{"reefhunt: an underwater shooting and fishing game"};
    // Each option is bound to a field of opt by reference and written during cli.parse; a flag
    // that is not given leaves the field's default in place.
    cli.add_flag("--headless", opt.headless, "No window and no sound; fixed 1/50 s steps");
    cli.add_flag("--realtime", opt.realtime,
                 "Pace a headless run to the wall clock (background downloads and real-time timers keep up)");
    cli.add_option("--frames", opt.frames, "Run this many frames, then exit");
    cli.add_option("--data-dir", opt.dataDir, "The persistent-data folder (saves)");
    cli.add_option("--settings", opt.settingsFile, "A settings file layered over the shipped defaults");
    cli.add_option("--set", opt.overrides, "Override one setting: key=value")->take_all();
    cli.add_option("--assets", opt.assetsDir, "The resources folder");
    cli.add_option("--script", opt.script, "Scripted pointer input (JSON), applied by frame number");
    cli.add_option("--screenshot", opt.screenshot, "Render --frames frames offscreen and write this PNG");
    cli.add_option("--scene", opt.scene, "The scene to load (default: the startScene setting)");
    cli.add_option("--seed", opt.seed, "Seed of the random source");
    cli.add_option("--journey", opt.journey,
                   "Play a journey file (tests/journeys) and check its checkpoints");
    cli.add_option("--pictures", opt.pictures, "Where a journey saves its pictures");
    cli.add_option("--replay", opt.replay,
                   "Play a recorded stage again (the data folder's replays/) and check it ends as recorded");
    std::string size;
    cli.add_option("--size", size, "The window's size in pixels, WxH (default 1280x720)");
    // Zero and negative numbers are refused here, so a stage of 0 can only mean that --stage was
    // not given.
    cli.add_option("--stage", opt.stage, "Start this stage (its scene, Battle, the selected gun)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--autoplay", opt.autoplay,
                   "Let the bot play this many stages from --stage (default 1), starting each from the menu")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--balance", opt.balance.balance,
                 "The bot plays every stage --runs times from a matching save; prints and writes a report");
    cli.add_option("--runs", opt.balance.runs, "Runs of each stage and policy for --balance (default 10)");
    cli.add_option("--stages", opt.balance.stages, "Stages for --balance: A-B or one stage (default 1-60)");
    cli.add_option("--policy", opt.balance.policy,
                   "The player --balance plays as: starter, saver or ads (default all)");
    cli.add_option("--jobs", opt.balance.jobs, "Worker processes for --balance (default 6)");
    cli.add_option("--balance-job", opt.balance.job)->group("");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives as an exception too. exit prints the help or the error and
        // returns the matching code, 0 for help.
        return cli.exit(e);
    }

    // The bot plays without a window.
    if (opt.autoplay > 0 && !opt.headless) {
        engine::log::Info("--autoplay runs headless");
        opt.headless = true;
    }
    // A window runs in real time anyway; a screenshot, a journey and the bot in fixed steps.
    if (opt.realtime &&
        (!opt.headless || opt.autoplay > 0 || !opt.screenshot.empty() || !opt.journey.empty())) {
        // The condition names screenshot and journey itself because headless may still be true for
        // them at this point; it is cleared only further down. So --headless --realtime --journey
        // FILE loses --realtime here and --headless next.
        engine::log::Info("--realtime paces headless runs only; it is ignored here");
        opt.realtime = false;
    }
    // A screenshot wants pictures: it never runs headless; nor does a journey.
    if ((!opt.screenshot.empty() || !opt.journey.empty()) && opt.headless) {
        engine::log::Warning("--screenshot and --journey draw pictures; ignoring --headless");
        opt.headless = false;
    }
    if (!size.empty()) {
        int w = 0;
        int h = 0;
        char x = 0;
        // All three parts have to be read: 1920x1080 gives 1920, x and 1080, while 1920 alone
        // gives one and fails. The limits are inclusive, and the separator is a lower-case x. A
        // refused size does not stop the run; width and height keep their defaults.
        if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) == 3 && x == 'x' && w >= 320 && h >= 240 &&
            w <= 7680 && h <= 4320) {
            opt.width = w;
            opt.height = h;
        } else {
            engine::log::Error("--size {}: expected WxH between 320x240 and 7680x4320; using {}x{}", size,
                               opt.width, opt.height);
        }
    }
    return opt;
}

}  // namespace reef::app
