#pragma once
// Frame time as the game reads it. All values are seconds unless named otherwise.

#include <cstdint>

namespace engine {

struct Time {
    // Scaled by timeScale: 0 pauses, 0.01 is bullet time, 1 is normal.
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    // Scaled seconds since start-up (sum of deltaTime).
    double time = 0;
    // Unscaled seconds since start-up (sum of unscaledDeltaTime).
    double unscaledTime = 0;
    // Frames begun since start-up; the first frame is 1.
    uint64_t frameCount = 0;
    // Frames per second the game asks for; the headless driver steps 1/targetFrameRate.
    int targetFrameRate = 50;
    // Wall seconds the last drawn frame took to run and show, without the wait for its step: what
    // the view's scale adapts to, which takes each reading once. 0 where frames are stepped
    // (headless, screenshots, journeys), whose pictures must not depend on how fast the machine is.
    double lastFrameWorkSeconds = 0;
    // A long hitch (loading, a debugger) is capped so physics and tweens do not jump.
    double maximumDeltaTime = 1.0 / 3.0;

    double realtimeSinceStartup() const { return unscaledTime; }

    // Starts a frame that lasted `unscaledSeconds` of wall time.
    void Advance(double unscaledSeconds) {
        if (unscaledSeconds > maximumDeltaTime) {
            unscaledSeconds = maximumDeltaTime;
        }
        if (unscaledSeconds < 0) {
            unscaledSeconds = 0;
        }
        ++frameCount;
        unscaledDeltaTime = unscaledSeconds;
        deltaTime = unscaledSeconds * timeScale;
        unscaledTime += unscaledDeltaTime;
        time += deltaTime;
    }
};

}  // namespace engine
