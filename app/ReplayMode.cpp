// --replay FILE: a recorded stage played again from the menu, as it was played.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Modes.h"
#include "app/StageStarter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Environment.h"
#include "engine/platform/InputFeed.h"
#include "src/GameTypes.h"
#include "src/replay/ReplayRecorder.h"
#include "src/save/SaveCodec.h"
#include "src/save/SaveData.h"
#include "src/ui/StagePanel.h"

namespace reef::app {

namespace {

// Seconds the menu may take to come up, and a playback may run past the frames recorded.
constexpr double kMenuSeconds = 10.0;
constexpr double kGraceSeconds = 20.0;
// Seconds a window stays on the end before it closes.
constexpr double kShowEndSeconds = 3.0;

// Runs frames until `done` or `frames` have run: in real time in a window, else as fast as it goes.
template <typename Done>
bool RunUntil(Game& game, uint64_t frames, Done&& done) {
    engine::World& world = game.world();
    const double step = game.driver().step();
    using Clock = std::chrono::steady_clock;
    Clock::time_point due = Clock::now();
    for (uint64_t i = 0; i < frames && !world.quitRequested(); ++i) {
        if (done()) {
            return true;
        }
        if (engine::WindowDriver* window = game.window()) {
            std::this_thread::sleep_until(due);
            due = std::max(due, Clock::now() - std::chrono::milliseconds(100)) +
                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
            window->RunFrame(step);
        } else {
            game.driver().RunFrames(1);
        }
    }
    return done();
}

uint64_t FramesOf(Game& game, double seconds) {
    return static_cast<uint64_t>(seconds / game.driver().step());
}

}  // namespace

int RunReplay(Game& game, const Options& options) {
    engine::World& world = game.world();
    std::string error;
    std::optional<StageReplay> replay = ReadReplay(options.replay, error);
    if (replay) {
        SaveReadResult save = SaveCodec::FromText(replay->save, "the save of replay " + options.replay);
        if (save.record == nullptr) {
            error = "replay " + options.replay + " holds no usable save: " + save.error;
            replay.reset();
        } else {
            // In this run's own data folder: the player's save is never touched.
            SaveData::Adopt(std::move(save.record));
        }
    }
    if (!replay) {
        engine::log::Error("{}", error);
        std::printf("replay=%s refused: %s\n", options.replay.c_str(), error.c_str());
        return kExitBadReplay;
    }
    // Nobody plays a replay: the window's own input stays out from the first frame, so a stray
    // click or key on the menu before the battle begins cannot open anything it has to get past.
    // The recorder lets it back in when the battle has ended.
    world.Service<engine::InputFeed>().HoldLive(true);
    ReplayRecorder& recorder = ReplayRecorder::Of(world);
    const int stage = replay->stage;
    const std::string result = replay->result;
    const StageDigest recorded = replay->end;
    const ReplayStart start = replay->start;
    recorder.Expect(std::move(*replay));
    if (start == ReplayStart::Stage) {
        // Straight into the stage, as --stage started it.
        if (!StageStarter::StartRecorded(world, stage)) {
            return kExitNoStart;
        }
    } else {
        const std::string menu = HomeSceneName(world.Service<engine::Environment>().settings);
        if (!world.scenes().LoadSceneNow(menu)) {
            return kExitNoStart;
        }
        auto menuReady = [] {
            StagePanel* panel = StagePanel::Instance.get();
            return panel != nullptr && !panel->switching();
        };
        if (!RunUntil(game, FramesOf(game, kMenuSeconds), menuReady)) {
            engine::log::Error("replay: the menu's stage panel did not come up");
            return kExitNoStart;
        }
        if (!StagePanel::Instance->PlayStageFresh(stage)) {
            return kExitNoStart;
        }
    }
    const uint64_t limit = recorded.frames + FramesOf(game, kMenuSeconds + kGraceSeconds);
    if (!RunUntil(game, limit, [&recorder] { return recorder.outcome().has_value(); }) &&
        world.quitRequested()) {
        engine::log::Info("replay: stage {} stopped before its end by a quit", stage);
        return kExitOk;
    }
    if (!recorder.outcome().has_value()) {
        engine::log::Error("replay: stage {} did not end within {} frames of its start", stage, limit);
        std::printf("replay=%s stage=%d ended=no recorded_result=%s recorded=%s same=no\n",
                    options.replay.c_str(), stage, result.c_str(), FormatDigest(recorded).c_str());
        return kExitBadReplay;
    }
    const ReplayRecorder::Outcome& end = *recorder.outcome();
    std::printf("replay=%s stage=%d result=%s %s same=%s\n", options.replay.c_str(), stage,
                end.result.c_str(), FormatDigest(end.digest).c_str(), end.same ? "yes" : "no");
    std::fflush(stdout);
    if (game.window() != nullptr) {
        RunUntil(game, FramesOf(game, kShowEndSeconds), [] { return false; });
    }
    return end.same ? kExitOk : kExitBadReplay;
}

}  // namespace reef::app
