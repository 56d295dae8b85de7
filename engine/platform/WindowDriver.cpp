/*
 * Turns SDL events into game input and paces the world's frames against a steady clock. Run
 * decides when a step is due and calls the world's RunFrame; the Input phase comes back through
 * RunPhase to HandleEvents, so input is read inside the frame it affects. Mouse, keys, wheel and
 * size changes become ScriptedInput entries for the feed, while focus and pause changes go out
 * through Notify. The loop and Present share presentDue_, raised before a drawn frame and lowered
 * by the first Present. Without a window, frames still run but nothing is polled or shown.
 */
#include "engine/platform/WindowDriver.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/platform/OwnCopy.h"
#include "engine/platform/QuitSignals.h"

namespace engine {

WindowDriver::WindowDriver(World& world)
    : world_(world), feed_(world.Service<InputFeed>()), gamepads_(feed_) {
    world_.AddSystem(FramePhase::Input, this);
}

WindowDriver::~WindowDriver() {
    // The world and the feed both hold a way back to this object, so the system entry and the
    // resize callback are withdrawn before the window goes.
    world_.RemoveSystem(FramePhase::Input, this);
    feed_.resizeWindow = nullptr;
    Close();
}

bool WindowDriver::Open(const WindowOptions& options) {
    // A second call keeps the open window and ignores its options.
    if (window_ != nullptr) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::Error(
            "window: SDL video cannot start ({}); set SDL_VIDEODRIVER=offscreen or run under a display",
            SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.visibility == WindowVisibility::Hidden) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options.width), std::max(1, options.height), flags);
    if (window_ == nullptr) {
        log::Error("window: cannot open a {}x{} window with OpenGL ({})", options.width, options.height,
                   SDL_GetError());
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        log::Error("window: no OpenGL 3.3 core context ({})", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // The offscreen driver reports no drawable size: the window size is the picture size there.
    if (w <= 0 || h <= 0) {
        SDL_GetWindowSize(window_, &w, &h);
    }
    // The first size is written straight to the screen; later changes travel through the feed as
    // Screen entries. At least 1 each way keeps later divisions sound.
    world_.screen().width = std::max(1, w);
    world_.screen().height = std::max(1, h);
    log::Info("window: {}x{} on the \"{}\" video driver", world_.screen().width, world_.screen().height,
              SDL_GetCurrentVideoDriver());
    Display& display = world_.Service<Display>();
    SDL_Window* window = window_;
    // The applier keeps its own copy of the window pointer, so Close has to take the applier away
    // before it destroys the window.
    display.SetApplier([window](bool on) {
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            log::Error("window: cannot {} full screen ({})", on ? "go" : "leave", SDL_GetError());
            return false;
        }
        return true;
    });
    if (options.fullscreen && options.visibility == WindowVisibility::Shown) {
        display.SetFullscreen(true);
    }
    gamepads_.Start();
    feed_.resizeWindow = [this](int width, int height) {
        if (window_ != nullptr) {
            SDL_SetWindowSize(window_, width, height);
        }
    };
    return true;
}

// Undoes as much of Open as took place, in reverse: the context before its window, the window
// before the SDL subsystems. Each part has its own test and is cleared afterwards, so a
// half-failed Open and the destructor can both come here.
void WindowDriver::Close() {
    gamepads_.Stop();
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        if (Display* display = world_.FindService<Display>()) {
            display->SetApplier({});
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdlStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlStarted_ = false;
    }
}

std::string WindowDriver::videoDriver() const {
    const char* name = window_ != nullptr ? SDL_GetCurrentVideoDriver() : nullptr;
    return name != nullptr ? name : "";
}

int WindowDriver::AddListener(std::function<void(ApplicationNotice)> listener) {
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void WindowDriver::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void WindowDriver::Notify(ApplicationNotice notice) {
    if (notice != ApplicationNotice::Quit) {
        world_.DeliverNotice(notice);
    }
    // Copy: a listener may remove itself.
    auto listeners = listeners_;
    // Since the copy is walked, a listener removed by an earlier one still hears this notice, and
    // one added meanwhile waits for the next.
    for (auto& [id, fn] : listeners) {
        fn(notice);
    }
}

void WindowDriver::RunPhase(World&) {
    HandleEvents();
}

void WindowDriver::SendDrawableSize() {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A driver that reports no drawable size sends nothing, so the screen keeps the size it had.
    if (w > 0 && h > 0) {
        ScriptedInput size;
        size.action = PointerAction::Screen;
        size.size = {w, h};
        feed_.Live(size);
    }
}

// Runs before the events of every frame with a window. While input is held it matches the window
// to the game's screen; the rest acts only in the frame where the hold begins or ends.
void WindowDriver::FollowHold() {
    const bool held = feed_.liveHeld();
    if (held) {
        // The held input plays at the size it was recorded at: the window takes that size, so
        // the picture is not cut to a smaller window (a full-screen one keeps the desktop's).
        const Screen& screen = world_.screen();
        const glm::ivec2 wanted{screen.width, screen.height};
        // heldSize_ remembers the size last asked for, so a screen that stays at 1280x720 leads to
        // one request and not one each frame.
        if (wanted != heldSize_ && wanted.x > 0 && wanted.y > 0) {
            heldSize_ = wanted;
            int w = 0;
            int h = 0;
            SDL_GL_GetDrawableSize(window_, &w, &h);
            // The desktop full-screen flag is made of more than one bit and shares one with plain
            // full screen, so the whole mask is compared instead of tested for non-zero.
            if ((w != wanted.x || h != wanted.y) &&
                (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) !=
                    SDL_WINDOW_FULLSCREEN_DESKTOP) {
                SDL_SetWindowSize(window_, wanted.x, wanted.y);
            }
        }
    }
    if (held == wasHeld_) {
        return;
    }
    wasHeld_ = held;
    SDL_SetWindowResizable(window_, held ? SDL_FALSE : SDL_TRUE);
    if (!held) {
        // The game gets the window back as it is now: its size, and what the pads hold.
        SendDrawableSize();
        gamepads_.Resync();
    }
}

void WindowDriver::HandleEvents() {
    // This stands before the window test, so a signal also ends a run that has no window. The
    // request is made once, however many frames follow.
    if (QuitSignal() != 0 && !world_.quitRequested()) {
        world_.RequestQuit();
    }
    if (window_ == nullptr) {
        return;
    }
    FollowHold();
    int winW = 1;
    int winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    const Screen& screen = world_.screen();
    // Window points to drawable pixels (they differ on high-density screens), y from the bottom.
    auto toScreen = [&](int x, int y) {
        // In a 640x360 window on a 1280x720 screen both scales are 2, so the point (100, 50)
        // becomes (200, 720 - 100) = (200, 620).
        float sx = static_cast<float>(screen.width) / static_cast<float>(std::max(1, winW));
        float sy = static_cast<float>(screen.height) / static_cast<float>(std::max(1, winH));
        return glm::vec2(static_cast<float>(x) * sx,
                         static_cast<float>(screen.height) - static_cast<float>(y) * sy);
    };
    auto pointer = [&](PointerAction action, glm::vec2 at, int button = 0) {
        ScriptedInput in;
        in.action = action;
        in.position = at;
        in.button = button;
        feed_.Live(in);
    };
    auto key = [&](PointerAction action, int sdlKey) {
        ScriptedInput in;
        in.action = action;
        in.key = KeyName(sdlKey);
        feed_.Live(in);
    };
    auto buttonOf = [](int sdlButton) {
        // SDL counts the middle button as 2 and the right one as 3, while scripts use 2 and 1, so
        // the numbers cannot be passed on as they are. Other buttons give -1 and are dropped by
        // the caller.
        return sdlButton == SDL_BUTTON_LEFT     ? 0
               : sdlButton == SDL_BUTTON_RIGHT  ? 1
               : sdlButton == SDL_BUTTON_MIDDLE ? 2
                                                : -1;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                // Only the listeners hear of it here, as Notify keeps Quit from the world's
                // components. The events still queued are handled and the frame runs on; Run tests
                // the request before its next step.
                Notify(ApplicationNotice::Quit);
                world_.RequestQuit();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (const int b = buttonOf(e.button.button); b >= 0) {
                    pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Press : PointerAction::Release,
                            toScreen(e.button.x, e.button.y), b);
                }
                break;
            case SDL_MOUSEWHEEL: {
                // Positive turns away from the player, whatever the system's "natural" scrolling says.
                ScriptedInput in;
                in.action = PointerAction::Scroll;
                in.notches = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                    in.notches = -in.notches;
                feed_.Live(in);
                break;
            }
            case SDL_MOUSEMOTION:
                pointer(PointerAction::Move, toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_KEYDOWN:
                // A key held down enters the feed once, whatever the system's repeat rate, until
                // its KeyUp.
                if (e.key.repeat == 0) {
                    key(PointerAction::Key, e.key.keysym.sym);
                }
                // Held backspace repeats, as typing does.
                if (textListener_ && !feed_.liveHeld() &&
                    (e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_RETURN)) {
                    textListener_({}, KeyName(e.key.keysym.sym));
                }
                break;
            case SDL_TEXTINPUT:
                // Text goes straight to the listener and not through the feed, so the hold must be
                // tested here, or live typing would mix into a replay.
                if (textListener_ && !feed_.liveHeld()) {
                    textListener_(e.text.text, {});
                }
                break;
            case SDL_KEYUP:
                key(PointerAction::KeyUp, e.key.keysym.sym);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION:
                gamepads_.Handle(e);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        SendDrawableSize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Notify(ApplicationNotice::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        Notify(ApplicationNotice::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        Notify(ApplicationNotice::Paused);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        Notify(ApplicationNotice::Resumed);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void WindowDriver::MakeCurrent() {
    if (window_ != nullptr && SDL_GL_GetCurrentContext() != context_) {
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    }
}

void WindowDriver::Present() {
    if (!presentDue_ || window_ == nullptr) {
        return;
    }
    // Lowered before the swap and the callback, so the Present at the end of the frame, or one
    // called from firstShown, does not swap again.
    presentDue_ = false;
    SDL_GL_SwapWindow(window_);
    if (!shown_) {
        shown_ = true;
        if (firstShown) {
            firstShown();
        }
    }
}

void WindowDriver::RunFrame(double seconds) {
    MakeCurrent();
    presentDue_ = true;
    world_.RunFrame(seconds);
    Present();
}

uint64_t WindowDriver::Run(uint64_t maxFrames) {
    using Clock = std::chrono::steady_clock;
    uint64_t ran = 0;
    // The time the next step should start. It advances by whole steps and not from the moment a
    // frame ended, so a late wake-up shortens the next sleep instead of adding to a drift.
    Clock::time_point due = Clock::now();
    while (!world_.quitRequested() && (maxFrames == 0 || ran < maxFrames)) {
        // Asking Running also reaps an ended copy. Time spent aside adds nothing to `ran`, so
        // maxFrames counts played steps only.
        if (OwnCopy* copy = world_.FindService<OwnCopy>(); copy != nullptr && copy->Running()) {
            StepAsideFor(*copy);
            // The time away is no time played: the clock starts again from now.
            due = Clock::now();
            continue;
        }
        // The world is given this nominal length and never the time measured, which keeps the
        // steps equal on slow and fast machines. The floor of 1 guards the division against a rate
        // of zero or less.
        const double seconds = 1.0 / std::max(1, world_.time().targetFrameRate);
        const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        Clock::time_point now = Clock::now();
        if (now < due) {
            std::this_thread::sleep_until(due);
            now = Clock::now();
        }
        // At 60 steps a second the limit is about 83 ms: after a stall of 200 ms the schedule
        // restarts from now, and a single drawn step follows.
        if (now - due > step * kMaxCatchUp) {
            // Too far behind to catch up: the lost time is let go.
            due = now;
        }
        // Drawn unless another step is owed already.
        const bool draw = now - due < step;
        if (setDrawing) {
            setDrawing(draw);
        }
        MakeCurrent();
        presentDue_ = draw;
        world_.RunFrame(seconds);
        Present();
        if (draw && window_ != nullptr) {
            // What the view's scale adapts to: a drawn frame's own work, not the wait before it.
            world_.time().lastFrameWorkSeconds = std::chrono::duration<double>(Clock::now() - now).count();
        }
        due += step;
        ++ran;
    }
    if (setDrawing) {
        // The last step may have been an undrawn one; a later RunFrame, as for a screenshot, needs
        // drawing on.
        setDrawing(true);
    }
    return ran;
}

void WindowDriver::StepAsideFor(OwnCopy& copy) {
    if (window_ == nullptr) {
        return;
    }
    log::Info("window: hidden while the game's own copy runs in its place");
    // Told by hand, because no events are handled in the loop below and the window events that
    // hiding causes are thrown away after it.
    Notify(ApplicationNotice::Paused);
    if (setSilenced) {
        setSilenced(true);
    }
    SDL_HideWindow(window_);
    while (copy.Running()) {
        if (QuitSignal() != 0) {
            // Asked to end meanwhile: the copy goes first, then this run ends as usual.
            copy.Stop();
        }
        // The hidden window still answers the desktop, and a quit from it is kept for later.
        SDL_PumpEvents();
        // The copy's end is noticed within about 50 ms, and the wait costs next to no processor
        // time.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    // The hiding and showing reported by the desktop are this step aside, told already.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    // The flush drops real size changes along with the rest, so the present size is asked for
    // directly. It removes window events only, so a quit stays queued for HandleEvents.
    SendDrawableSize();
    if (setSilenced) {
        setSilenced(false);
    }
    Notify(ApplicationNotice::Resumed);
    log::Info("window: shown again");
}

// Left and right shift share one name, as do the two ctrl keys, so the feed cannot tell which of a
// pair was pressed or let go.
std::string KeyName(int sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_SPACE:
            return "space";
        case SDLK_RETURN:
            return "return";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_TAB:
            return "tab";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return "shift";
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return "ctrl";
        default:
            break;
    }
    // For these keys SDL's code is the character itself, without shift: 97 gives "a". The named
    // keys below 128, such as escape and tab, must be caught by the switch first.
    if (sdlKeycode > 0 && sdlKeycode < 128) {
        return std::string(1, static_cast<char>(sdlKeycode));
    }
    // The rest take SDL's own name in lower case, so F1 becomes "f1"; a key SDL has no name for
    // gives an empty string.
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
    std::string s = name != nullptr ? name : "";
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace engine
