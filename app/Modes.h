#pragma once
// The runs of the executable, one function each, on a game already set up:
// each returns the process's exit code.

#include <optional>

#include "app/GameSetup.h"
#include "app/Options.h"

namespace reef::app {

// Exit codes the modes share.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoStart = 1;  // the stage or the start scene could not be loaded
inline constexpr int kExitBadScript = 2;
inline constexpr int kExitNoPicture = 3;  // no window for a screenshot, or the PNG not written
inline constexpr int kExitBadReplay = 5;  // a replay refused (unreadable, another build) or ended otherwise

// The window (unless headless), the drivers and the --script input; an exit
// code when the run cannot go on.
std::optional<int> PrepareRun(Game& game, const Options& options);

// The game: N frames headless, or in a window until it is closed.
int RunPlay(Game& game, const Options& options);
// N fixed frames in a hidden window, then the PNG.
int RunScreenshot(Game& game, const Options& options);
// The bot plays N stages from the menu and prints a line for each.
int RunAutoplay(Game& game, const Options& options);
// A journey from the start scene, offscreen in fixed steps, checked at its checkpoints.
int RunJourney(Game& game, const Options& options);

// A recorded stage played again, in the window or headless, from the menu as it was played;
// prints one line with its end and whether it is the one recorded (ReplayMode.cpp).
int RunReplay(Game& game, const Options& options);

// Delivers the quit notice when the run ends, however it ends, so the save is written.
class QuitNotice {
public:
    explicit QuitNotice(engine::World& world) : world_(world) {}
    ~QuitNotice();
    QuitNotice(const QuitNotice&) = delete;
    QuitNotice& operator=(const QuitNotice&) = delete;

private:
    engine::World& world_;
};

}  // namespace reef::app
