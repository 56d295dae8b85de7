#pragma once
// Where every input of a frame enters the game: the window's events as they
// happen, and the entries of a script or a replay at their frames. Both meet
// in Apply, so a recording hears exactly what the game was given, in the
// script format (InputScript.h); while a replay drives the game, the window's
// own input is held back and only heard.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/InputScript.h"

namespace engine {

class InputFeed {
public:
    explicit InputFeed(World& world) : world_(world) {}

    // --- scheduled input (scripts, replays, the bot, tests) ---
    // Queued for its frame; inputs for the same frame apply in the order given.
    void Schedule(ScriptedInput input);
    // Many at once, sorted by frame (a loaded script).
    void ScheduleSorted(std::vector<ScriptedInput> sorted);
    // The queued inputs due by `frame`, in order, taken off the queue.
    std::vector<ScriptedInput> TakeDue(uint64_t frame);
    bool hasScheduled() const { return !pending_.empty(); }
    void ClearScheduled() { pending_.clear(); }

    // --- applying ---
    // Writes one input into the world's input state (or its screen size). Clicks by name and
    // screenshots are the driver's to carry out: it passes a click here once it landed, so
    // recorders hear it too. Every recorder hears the input with the frame it applied in.
    void Apply(const ScriptedInput& input);
    // The window's input: applied, or only heard by the held listener while held.
    void Live(const ScriptedInput& input);

    // While held the window's input does not reach the game (a replay is playing it).
    void HoldLive(bool held) { held_ = held; }
    bool liveHeld() const { return held_; }
    void SetHeldListener(std::function<void(const ScriptedInput&)> listener) {
        heldListener_ = std::move(listener);
    }

    // Recorders hear every input applied; the id removes one.
    int AddRecorder(std::function<void(const ScriptedInput&)> recorder);
    void RemoveRecorder(int id);

    // The input state as it stands, as inputs that rebuild it from rest (frame 0): the pointer's
    // place and press, held keys and buttons, the pads and their sticks, the screen. What a
    // replay starts from.
    std::vector<ScriptedInput> StateAsInputs() const;
    // Everything let go and at rest, without the edges a release would show this frame.
    void ResetState();

    // Set by a window: bring the window to a size a script or a replay set.
    std::function<void(int width, int height)> resizeWindow;

private:
    void Write(const ScriptedInput& input, bool fromWindow);

    World& world_;
    std::vector<ScriptedInput> pending_;
    bool held_ = false;
    std::function<void(const ScriptedInput&)> heldListener_;
    int nextRecorder_ = 1;
    std::vector<std::pair<int, std::function<void(const ScriptedInput&)>>> recorders_;
};

}  // namespace engine
