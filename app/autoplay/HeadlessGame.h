#pragma once
// A whole game without a window, wired as the executable wires a headless
// run (resources, settings, component types, layers, the interface), for the
// determinism check, the battle benchmark and tests that play real stages.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/platform/HeadlessDriver.h"

namespace reef::autoplay {

class HeadlessGame {
public:
    // `dataDir` is the persistent-data folder (the save); it is created. The
    // save record in memory starts afresh. Resources are looked up in
    // `overlays` first (test templates), then in the two asset folders.
    HeadlessGame(const std::filesystem::path& assets, const std::filesystem::path& generatedAssets,
                 const std::filesystem::path& dataDir, uint32_t seed,
                 std::vector<std::filesystem::path> overlays = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::World& world() { return *world_; }
    engine::HeadlessDriver& driver() { return *driver_; }

private:
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::Resources> resources_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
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

}  // namespace reef::autoplay
