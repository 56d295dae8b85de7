#pragma once
// How the game's window is shown, as the game sees it (full screen or in a window):
// a world service. The window driver applies a change at once; with no window the
// wish is only kept.

#include <functional>

namespace engine {

class World;

class Display {
public:
    explicit Display(World& /*world*/) {}

    bool fullscreen() const { return fullscreen_; }
    // Full screen (at the desktop's size) or a window; the driver applies it when there is one.
    void SetFullscreen(bool on);
    // Set by the window driver while its window is open.
    void SetApplier(std::function<bool(bool)> apply) { apply_ = std::move(apply); }

private:
    bool fullscreen_ = false;
    std::function<bool(bool)> apply_;
};

}  // namespace engine
