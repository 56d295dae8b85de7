/*
 * Builds a Game without opening a window, plays one stage in it and reduces the end state to a
 * digest. Both constructors pass their set-up through FreshRecord, so the shared SaveData is reset
 * before Game builds the world, and they call StartDrivers once that base is complete.
 * RunStageForDigest then starts the stage, feeds input through the driver and reads the digest
 * from the world.
 */
#include "app/HeadlessGame.h"

#include <spdlog/fmt/fmt.h>

#include "app/StageStarter.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/GameBattleView.h"
#include "engine/core/Log.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/save/SaveData.h"

namespace reef::app {

namespace fs = std::filesystem;

namespace {

// A fresh record before the world exists: nothing in it may read the last run's.
GameSetup FreshRecord(GameSetup setup) {
    SaveData::ResetInstance();
    return setup;
}

GameSetup HeadlessSetup(const fs::path& assets, const fs::path& generatedAssets, const fs::path& dataDir,
                        uint32_t seed, std::vector<fs::path> overlays) {
    GameSetup setup;
    setup.assets = assets;
    setup.generatedAssets = generatedAssets;
    setup.dataDir = dataDir;
    setup.overlays = std::move(overlays);
    setup.seed = seed;
    return FreshRecord(std::move(setup));
}

}  // namespace

HeadlessGame::HeadlessGame(const fs::path& assets, const fs::path& generatedAssets, const fs::path& dataDir,
                           uint32_t seed, std::vector<fs::path> overlays)
    : Game(HeadlessSetup(assets, generatedAssets, dataDir, seed, std::move(overlays))) {
    StartDrivers(/*headless=*/true);
}

HeadlessGame::HeadlessGame(GameSetup setup) : Game(FreshRecord(std::move(setup))) {
    StartDrivers(/*headless=*/true);
}

HeadlessGame::~HeadlessGame() {
    // This body runs before ~Game, so the record is reset while the world still exists.
    SaveData::ResetInstance();
}

namespace {

// Every 80 frames: grip in the middle, drag sideways for 20 frames (right,
// then left next time), hold still for 20, lift above the no-fire strip.
void ScheduleDragPattern(engine::HeadlessDriver& driver, uint64_t firstFrame, uint64_t frames) {
    constexpr uint64_t kPeriod = 80;
    // Only whole periods are scheduled: with firstFrame 1 and 200 frames the presses fall on
    // frames 1 and 81, and 161 is left out because 161 + 80 exceeds 201.
    for (uint64_t start = firstFrame, n = 0; start + kPeriod <= firstFrame + frames; start += kPeriod, ++n) {
        const float dir = n % 2 == 0 ? 1.0f : -1.0f;
        const float dy = n % 3 == 0 ? 2.0f : -1.0f;
        glm::vec2 p{640.0f, 420.0f};
        driver.Schedule({start, engine::PointerAction::Press, p, {}, {}});
        for (uint64_t i = 1; i <= 20; ++i) {
            // Twenty moves take x from 640 to 880 or 400; y ends at 460 on every third drag,
            // starting with the first, and at 400 on the others.
            p += glm::vec2(12.0f * dir, dy);
            driver.Schedule({start + i, engine::PointerAction::Move, p, {}, {}});
        }
        driver.Schedule({start + 60, engine::PointerAction::Release, p, {}, {}});
    }
}

}  // namespace

StageDigest RunStageForDigest(HeadlessGame& game, int stage, uint64_t frames, DigestInput input) {
    engine::World& world = game.world();
    if (!StageStarter::Start(world, stage)) {
        return {};
    }
    const double dt = game.driver().step();
    if (input == DigestInput::Script) {
        ScheduleDragPattern(game.driver(), world.time().frameCount + 1, frames);
        game.driver().RunFrames(frames);
    } else {
        autoplay::GameBattleView view(world);
        autoplay::AutoplayBot bot(game.driver());
        // One frame at a time, so that each Think sees the state the frame just run has left. A
        // quit ends the loop early, and the digest is still taken.
        for (uint64_t i = 0; i < frames && !world.quitRequested(); ++i) {
            game.driver().RunFrames(1);
            bot.Think(view, dt, world.time().unscaledTime);
        }
    }
    return TakeDigest(world);
}

}  // namespace reef::app
