/*
 * Turns SDL controller events into one merged virtual pad for the game's input feed. Handle keeps
 * the state of each open pad up to date, and Merge combines them and sends on what differs from
 * the values sent last. Start must succeed before SDL can report controllers; Stop closes the pads
 * and may be called repeatedly. Pads are known by SDL's instance id, which stays with a connected
 * device while device indices can shift.
 */
#include "engine/platform/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// SDL's axis values are 16-bit; sticks point down for positive y, the game's screen y is up.
float AxisValue(int axis, int raw) {
    // The raw range is -32768 to 32767, so the lowest value would come out just under -1 without
    // the clamp.
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) {
        v = -v;
    }
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        v = std::max(0.0f, v);
    }
    return v;
}

}  // namespace

// SDL numbers the standard buttons and axes in the order engine::GamepadButton and
// engine::GamepadAxis list them.
static_assert(SDL_CONTROLLER_BUTTON_A == static_cast<int>(GamepadButton::A));
// Buttons and axes index the pad arrays directly with SDL's numbers, so a mismatch here has to
// stop the build.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(GamepadButton::DpadRight));
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(GamepadAxis::RightTrigger));

Gamepads::~Gamepads() {
    Stop();
}

bool Gamepads::Start() {
    if (started_) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::Warning("game controllers: SDL cannot start them ({}); playing without", SDL_GetError());
        return false;
    }
    started_ = true;
    return true;
}

void Gamepads::Stop() {
    // Handles are closed while the subsystem is still running, as SDL requires.
    for (Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
    pads_.clear();
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        started_ = false;
    }
}

Gamepads::Pad* Gamepads::Find(int instance) {
    for (Pad& pad : pads_) {
        if (pad.instance == instance) {
            return &pad;
        }
    }
    return nullptr;
}

void Gamepads::Open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        log::Warning("game controller {} cannot be opened ({})", deviceIndex, SDL_GetError());
        return;
    }
    const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (Find(instance) != nullptr) {
        // SDL reports pads present at start-up once more; the handle opened twice is closed once.
        SDL_GameControllerClose(controller);
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.instance = instance;
    // Reading the axes now makes a stick already held over count at once, without waiting for its
    // next motion event.
    for (int a = 0; a < static_cast<int>(kGamepadAxes); ++a) {
        pad.axes[static_cast<size_t>(a)] =
            AxisValue(a, SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(a)));
    }
    pads_.push_back(pad);
    const char* name = SDL_GameControllerName(controller);
    log::Info("game controller connected: {}", name != nullptr ? name : "(unnamed)");
    Merge(false);
}

void Gamepads::Close(int instance) {
    auto it =
        std::find_if(pads_.begin(), pads_.end(), [instance](const Pad& p) { return p.instance == instance; });
    if (it == pads_.end()) {
        return;
    }
    const char* name = SDL_GameControllerName(it->controller);
    log::Info("game controller disconnected: {}", name != nullptr ? name : "(unnamed)");
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    // With the pad gone from pads_, merging releases the buttons that it alone was holding and
    // resets its axes.
    Merge(false);
}

void Gamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // SDL puts a device index in `which` when a pad is added, but an instance id when one
            // is removed.
            Open(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* pad = Find(e.cbutton.which); pad != nullptr && e.cbutton.button < kGamepadButtons) {
                pad->buttons[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
                Merge(false);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = Find(e.caxis.which); pad != nullptr && e.caxis.axis < kGamepadAxes) {
                pad->axes[e.caxis.axis] = AxisValue(e.caxis.axis, e.caxis.value);
                Merge(false);
            }
            break;
        default:
            break;
    }
}

void Gamepads::Resync() {
    Merge(true);
}

// With `all` false only changes are sent. With `all` true the pad count, held buttons and axes
// away from rest are sent again even if unchanged.
void Gamepads::Merge(bool all) {
    auto send = [this](PointerAction action, int code, float value) {
        ScriptedInput in;
        in.action = action;
        in.button = code;
        in.notches = value;
        feed_.Live(in);
    };
    if (all || count() != sentCount_) {
        sentCount_ = count();
        send(PointerAction::Pads, sentCount_, 0);
    }
    for (size_t b = 0; b < kGamepadButtons; ++b) {
        // A button counts as held while any pad holds it, so letting go on one pad sends no
        // release if another still presses it.
        const bool held = std::any_of(pads_.begin(), pads_.end(), [b](const Pad& p) { return p.buttons[b]; });
        if (all ? held : held != sentButtons_[b]) {
            sentButtons_[b] = held;
            send(held ? PointerAction::PadPress : PointerAction::PadRelease, static_cast<int>(b), 0);
        } else if (all) {
            // In a full resend, a button that is up is only recorded; no release is sent for it.
            sentButtons_[b] = held;
        }
    }
    for (size_t a = 0; a < kGamepadAxes; ++a) {
        float value = 0;
        for (const Pad& p : pads_) {
            // The pad pushed furthest wins, whatever its sign: 0.3 and -0.8 give -0.8. Adding them
            // up could cancel two players out or pass 1.
            if (std::fabs(p.axes[a]) > std::fabs(value)) {
                value = p.axes[a];
            }
        }
        // Rest and full deflection are sent even when the change is below kAxisStep; otherwise a
        // stick let go slowly could leave the game with a small leftover value.
        const bool settled = value == 0.0f || std::fabs(value) == 1.0f;
        const bool moved = std::fabs(value - sentAxes_[a]) >= kAxisStep || (settled && value != sentAxes_[a]);
        if ((all && value != 0.0f) || moved) {
            sentAxes_[a] = value;
            send(PointerAction::PadAxis, static_cast<int>(a), value);
        }
    }
}

}  // namespace engine
