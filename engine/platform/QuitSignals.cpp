#include "engine/platform/QuitSignals.h"

#include <signal.h>

#include <SDL.h>

namespace engine {

namespace {

// A signal handler can only leave word in static storage; the frame reads it.
volatile sig_atomic_t arrived = 0;

void OnQuitSignal(int signal) {
    arrived = signal;
}

}  // namespace

void CatchQuitSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // The first asks politely; should the run not stop, the next one ends it as usual.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int QuitSignal() {
    return arrived;
}

}  // namespace engine
