#pragma once
// A whole game without a window, set up as the executable sets up a headless
// run (GameSetup), for the determinism check, the battle benchmark and tests
// that play real stages.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/World.h"
#include "src/replay/StageDigest.h"

namespace reef::app {

class HeadlessGame : public Game {
public:
    // `dataDir` is the persistent-data folder (the save); it is created. The
    // save record in memory starts afresh. Resources are looked up in
    // `overlays` first (test templates), then in the two asset folders.
    HeadlessGame(const std::filesystem::path& assets, const std::filesystem::path& generatedAssets,
                 const std::filesystem::path& dataDir, uint32_t seed,
                 std::vector<std::filesystem::path> overlays = {});
    // The same with every part of the set-up given (settings file, overrides).
    explicit HeadlessGame(GameSetup setup);
    ~HeadlessGame();
};

// The digest of a stage run (src/replay).
using reef::FormatDigest;
using reef::StageDigest;
using reef::TakeDigest;

// Who moves the finger during a determinism run.
enum class DigestInput {
    Script,  // a fixed pattern of drags and lifts, the same whatever happens
    Bot,     // the autoplay bot
};

// Starts `stage` and runs `frames` frames with the given input; a stage that
// cannot start gives an empty digest (logged).
StageDigest RunStageForDigest(HeadlessGame& game, int stage, uint64_t frames, DigestInput input);

}  // namespace reef::app
