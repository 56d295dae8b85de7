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

// What a stage looks like after a run: enough to tell two runs apart.
struct StageDigest {
    uint64_t frames = 0;
    int score = 0;
    int bullets = 0;
    int creatures = 0;
    // FNV-1a over the bit patterns of every creature's position, in spawn order.
    uint64_t positionsHash = 0;

    bool operator==(const StageDigest&) const = default;
};
std::string FormatDigest(const StageDigest& digest);
StageDigest TakeDigest(engine::World& world);

// Who moves the finger during a determinism run.
enum class DigestInput {
    Script,  // a fixed pattern of drags and lifts, the same whatever happens
    Bot,     // the autoplay bot
};

// Starts `stage` and runs `frames` frames with the given input; a stage that
// cannot start gives an empty digest (logged).
StageDigest RunStageForDigest(HeadlessGame& game, int stage, uint64_t frames, DigestInput input);

}  // namespace reef::app
