#pragma once
// The game controllers SDL's game controller API finds, plugged in and out
// while the game runs. Their buttons and sticks go into the world's input
// through the feed, every pad merged into one: a button is held while any pad
// holds it, an axis reads the pad pushed furthest. Unplugging a pad lets go of
// whatever it held, so no shot stays raised by a pad that is gone.

#include <array>
#include <vector>

#include "engine/core/Gamepad.h"
#include "engine/platform/InputFeed.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Gamepads {
public:
    explicit Gamepads(InputFeed& feed) : feed_(feed) {}
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game controller subsystem; pads already plugged in arrive as
    // added devices with the next events. False (logged) when it cannot start.
    bool Start();
    void Stop();
    // One SDL event; anything that is not a controller's is ignored.
    void Handle(const SDL_Event& event);
    // Sends the merged state again as live input (after a replay held the window's input back).
    void Resync();
    int count() const { return static_cast<int>(pads_.size()); }

    // Changes smaller than this (of the full travel) are not passed on: a resting stick's noise
    // would otherwise be an input every frame.
    static constexpr float kAxisStep = 1.0f / 512.0f;

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int instance = -1;
        std::array<bool, kGamepadButtons> buttons{};
        std::array<float, kGamepadAxes> axes{};
    };
    void Open(int deviceIndex);
    void Close(int instance);
    Pad* Find(int instance);
    // Passes on what changed in the merged state; `all` passes everything.
    void Merge(bool all);

    InputFeed& feed_;
    bool started_ = false;
    std::vector<Pad> pads_;
    int sentCount_ = 0;
    std::array<bool, kGamepadButtons> sentButtons_{};
    std::array<float, kGamepadAxes> sentAxes_{};
};

}  // namespace engine
