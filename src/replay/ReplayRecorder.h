#pragma once
// Records every battle started fresh (from the menu, or by --stage) as a replay
// in the data folder, or plays one back in its place: at the battle's start it
// takes the seed, the save record and the input state; it hears every input the
// game is given until the battle ends (won, lost for good, left), revives
// included, then keeps the file with the digest the stage ended in. Played
// back, the replay's input drives the game (the window's own input held back)
// and the end is compared with the digest recorded. Lives on an object of its
// own kept over scene loads, so it outlasts both the stage scenes and the canvas
// a battle was started from.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "src/replay/StageReplay.h"

namespace reef {

class ReplayRecorder : public engine::Component {
public:
    // How a playback ended.
    struct Outcome {
        StageDigest digest;  // frames counted from the start
        std::string result;  // "win", "lose", "left"
        bool same = false;   // ended as recorded
    };

    // The world's recorder, made on first use.
    static ReplayRecorder& Of(engine::World& world);
    // The live recorder, or null.
    static ReplayRecorder* Find(engine::World& world);

    // The next battle plays `replay` instead of being recorded.
    void Expect(StageReplay replay);
    bool expecting() const { return expected_.has_value(); }
    // The seed the next battle starts from: the replay's, or a fresh one.
    uint32_t NextSeed();
    // A battle of `stage` begins this frame from `seed`, started as `start` says, from the save
    // record's text `saveAtStart` (when the battle's own start already changed the record: the
    // battle screen marks what it has introduced), else from the record as it is now.
    void Begin(int stage, uint32_t seed, ReplayStart start = ReplayStart::Menu,
               std::optional<std::string> saveAtStart = std::nullopt);
    bool busy() const { return active_; }

    // The file kept for the last battle recorded (empty before any).
    const std::filesystem::path& lastKept() const { return lastKept_; }
    // Set when a playback has ended.
    const std::optional<Outcome>& outcome() const { return outcome_; }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Finish(const std::string& result);
    void StopListening();

    bool active_ = false;
    bool playing_ = false;
    // The battle is at the revive question: leaving it now is a loss, not a walk-out.
    bool down_ = false;
    // The stage as it stood on the last frame of the revive question (frames from the run's start).
    StageDigest downEnd_;
    uint64_t startFrame_ = 0;
    int listener_ = 0;
    StageReplay current_;
    std::optional<StageReplay> expected_;
    std::optional<Outcome> outcome_;
    std::filesystem::path lastKept_;
};

}  // namespace reef
