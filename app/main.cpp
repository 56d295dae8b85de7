// reefhunt: reads the command line, sets the game up and runs the mode asked for.
#include <filesystem>
#include <optional>
#include <variant>

#include "app/GameSetup.h"
#include "app/Modes.h"
#include "app/Options.h"
#include "app/balance/BalanceRunner.h"
#include "engine/platform/QuitSignals.h"

namespace {

// A run ended by SIGTERM or SIGINT says so as a shell expects (128 + the signal), once its
// save is written; otherwise the mode's own code.
int ExitCode(int modeCode) {
    const int signal = engine::QuitSignal();
    return signal != 0 ? 128 + signal : modeCode;
}

int RunMode(reef::app::Game& game, const reef::app::Options& options) {
    using namespace reef::app;
    switch (options.mode()) {
        case Mode::Play:
            return RunPlay(game, options);
        case Mode::Screenshot:
            return RunScreenshot(game, options);
        case Mode::Autoplay:
            return RunAutoplay(game, options);
        case Mode::Journey:
            return RunJourney(game, options);
        case Mode::Replay:
            return RunReplay(game, options);
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace reef::app;
    engine::CatchQuitSignals();
    std::variant<Options, int> parsed = ParseOptions(argc, argv);
    if (const int* exitCode = std::get_if<int>(&parsed)) {
        return *exitCode;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.balance.requested()) {
        // Every run makes a game of its own, in worker processes: none is made here.
        return ExitCode(RunBalance(options, argc, argv));
    }
    // Declared before the game, so the folder goes after the game has written its last into it.
    std::optional<ReplayDataFolder> replayData;
    if (options.mode() == Mode::Replay) {
        replayData.emplace();
    }
    Game game(options.Setup(replayData ? replayData->path() : std::filesystem::path()));
    if (std::optional<int> exitCode = PrepareRun(game, options)) {
        return *exitCode;
    }
    int code = kExitOk;
    {
        // The save is written however the run ends.
        const QuitNotice quit(game.world());
        code = RunMode(game, options);
    }
    return ExitCode(code);
}
