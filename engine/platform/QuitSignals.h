#pragma once
// Lets SIGTERM and SIGINT end a run the way closing the window does: the
// drivers turn an arrived signal into the world's quit request at the next
// frame, so the loop stops, the quit notice is delivered and the save is
// written. SDL's own handlers are turned off (they only post an event that a
// headless run never reads); a second signal ends the process at once.

namespace engine {

// Installs the handlers; call before anything starts SDL.
void CatchQuitSignals();
// The signal that asked the run to end (SIGTERM, SIGINT), or 0.
int QuitSignal();

}  // namespace engine
