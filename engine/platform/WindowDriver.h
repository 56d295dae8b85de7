#pragma once
// Runs the game in an SDL2 window with a GL 3.3 core context: turns SDL
// events into input through the world's InputFeed (the mouse is the first
// touch, y from the bottom; keys; game controllers, hot-plugged; the window
// size), and runs fixed steps of 1/targetFrameRate in real time, so a battle
// plays the same from its recorded input. Also works with SDL_VIDEODRIVER=offscreen.
// While the game's own copy runs in its place (OwnCopy), the window hides and the
// game holds still.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/InputFeed.h"

struct SDL_Window;

namespace engine {

class OwnCopy;

enum class WindowVisibility { Shown, Hidden };

struct WindowOptions {
    std::string title = "reefhunt";
    int width = 1280;
    int height = 720;
    WindowVisibility visibility = WindowVisibility::Shown;
    bool vsync = false;       // the frame cap paces frames; vsync would fight it on some drivers
    bool fullscreen = false;  // at the desktop's size (shown windows only)
};

class WindowDriver : public IFrameSystem {
public:
    explicit WindowDriver(World& world);
    ~WindowDriver() override;
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // Opens the window and makes its GL context current; false (logged) when there is no display or no
    // GL 3.3.
    bool Open(const WindowOptions& options);
    bool isOpen() const { return window_ != nullptr; }
    // The SDL video driver in use ("x11", "wayland", "offscreen"), empty when closed.
    std::string videoDriver() const;

    // Focus and pause notices go to the world's components (World::DeliverNotice)
    // as they happen; the quit notice is the run's to deliver, once, however it
    // ends. Listeners hear every notice, quit included; the returned id removes one.
    int AddListener(std::function<void(ApplicationNotice)> listener);
    void RemoveListener(int id);
    // Typed text (UTF-8) and the editing keys "backspace" and "return", for the selected input field.
    void SetTextListener(std::function<void(const std::string& text, const std::string& editKey)> listener) {
        textListener_ = std::move(listener);
    }

    // Real-time loop: runs fixed steps until a quit (or `maxFrames` when non-zero), sleeping until
    // the next one is due. A machine too slow for the rate catches up with steps it does not draw,
    // at most kMaxCatchUp in a row; beyond that the game slows down rather than jump.
    uint64_t Run(uint64_t maxFrames = 0);
    static constexpr int kMaxCatchUp = 5;
    // Whether the next frames are drawn (the renderer's switch); the loop skips drawing the
    // frames it catches up with.
    std::function<void(bool)> setDrawing;
    // Silences (true) or restores the game's sound while the window is away (an OwnCopy runs).
    std::function<void(bool)> setSilenced;
    // One frame of `seconds` (a fixed step for screenshots), then the picture is shown. The window's
    // context is made current first, so two drivers in one process (a benchmark comparing two
    // scenes) each draw into their own window.
    void RunFrame(double seconds);
    // Shows the picture drawn so far, once per drawn frame of this driver's own loop (elsewhere,
    // as in a scripted run reading its pictures back, it does nothing). The renderer calls it as
    // soon as it has drawn, so the end of the frame (a scene switch, the destroy queue) runs while
    // the picture is already on screen; a frame nobody presented is shown when it ends.
    void Present();
    // Called once, when the first picture is on screen.
    std::function<void()> firstShown;
    // Makes this window's context the current one (before freeing GL objects made in it).
    void MakeCurrent();

    void RunPhase(World& world) override;

    int gamepadCount() const { return gamepads_.count(); }

private:
    void Notify(ApplicationNotice notice);
    // Hidden, silent and without frames while `copy` runs in the window's place.
    void StepAsideFor(OwnCopy& copy);
    void HandleEvents();
    // Follows the feed's hold: a window whose input a replay holds back keeps its size.
    void FollowHold();
    // The window's drawable size as the game's screen.
    void SendDrawableSize();
    void Close();

    World& world_;
    InputFeed& feed_;
    Gamepads gamepads_;
    bool wasHeld_ = false;
    // The game's screen the window was last sized to while input was held.
    glm::ivec2 heldSize_{0, 0};
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    bool presentDue_ = false;  // this frame is drawn and not shown yet
    bool shown_ = false;
    int nextListener_ = 1;
    std::vector<std::pair<int, std::function<void(ApplicationNotice)>>> listeners_;
    std::function<void(const std::string&, const std::string&)> textListener_;
};

// Opens an address with the desktop's opener (xdg-open), started with an
// argument vector, never through a shell. False (logged) when it cannot be started.
bool OpenUrl(const std::string& url);

// The key name an SDL key code stands for in engine::Input ("escape", "space", "a", "left").
std::string KeyName(int sdlKeycode);

}  // namespace engine
