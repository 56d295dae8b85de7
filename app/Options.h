#pragma once
// The command line of reefhunt (the README lists the modes), parsed once and
// settled: a bot run is headless, a screenshot never is.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "app/GameSetup.h"
#include "app/balance/BalanceCommand.h"

namespace reef::app {

// Which of the executable's runs the options ask for.
enum class Mode {
    Play,        // the game, in a window or headless (--headless, --frames, --stage)
    Screenshot,  // --screenshot FILE: N fixed frames, then a PNG
    Autoplay,    // --autoplay N: the bot plays N stages from the menu
    Journey,     // --journey FILE: a player's journey, played offscreen and checked
    Replay,      // --replay FILE: a stage played again from its recorded input
};

struct Options {
    bool headless = false;
    // A headless run paced to the wall clock.
    bool realtime = false;
    // 0: the mode's own default.
    uint64_t frames = 0;
    std::string dataDir;
    std::string settingsFile;
    std::string assetsDir;
    std::string script;
    std::string screenshot;
    std::string scene;
    std::string journey;
    std::string replay;
    // Where a journey saves its pictures.
    std::string pictures = "journey-pictures";
    // The window's (and a screenshot's) size in pixels.
    int width = 1280;
    int height = 720;
    uint32_t seed = 20261222;
    std::vector<std::string> overrides;
    // 0: no stage, the start scene.
    int stage = 0;
    // Stages the bot plays.
    int autoplay = 0;
    // --balance: the report of every stage; it runs ahead of the modes, in processes of its own.
    BalanceCommand balance;

    Mode mode() const;
    // The folders, settings and seed of the game these options describe. A replay plays in a
    // data folder of its own (`replayData`), so the player's save is never touched by it.
    GameSetup Setup(const std::filesystem::path& replayData = {}) const;
};

// A new, empty folder under the system's temporary folder for a replay's game, removed with
// everything in it when this goes (after the game that wrote into it).
class ReplayDataFolder {
public:
    ReplayDataFolder();
    ~ReplayDataFolder();
    ReplayDataFolder(const ReplayDataFolder&) = delete;
    ReplayDataFolder& operator=(const ReplayDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool made_ = false;
};

// The options, or the exit code when the command line asked for help or was
// wrong (the reason is printed).
std::variant<Options, int> ParseOptions(int argc, char** argv);

}  // namespace reef::app
