// reefhunt: reads the command line, sets the game up and runs the mode asked for.
#include <variant>

#include "app/GameSetup.h"
#include "app/Modes.h"
#include "app/Options.h"
#include "app/balance/BalanceRunner.h"

int main(int argc, char** argv) {
    using namespace reef::app;
    std::variant<Options, int> parsed = ParseOptions(argc, argv);
    if (const int* exitCode = std::get_if<int>(&parsed)) {
        return *exitCode;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.balance.requested()) {
        // Every run makes a game of its own, in worker processes: none is made here.
        return RunBalance(options, argc, argv);
    }
    Game game(options.Setup());
    if (std::optional<int> exitCode = PrepareRun(game, options)) {
        return *exitCode;
    }
    // The save is written however the run ends.
    const QuitNotice quit(game.world());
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
