/*
 * Turns measured frame times into a scale on a grid of steps between floor and ceiling. The
 * constructor forces the options into ranges the arithmetic relies on, and Update moves the scale
 * by the median of a sliding window of readings. Only the readings are kept here, so the caller
 * passes in the scale each frame ran at.
 */
#include "engine/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Takes a copy because nth_element reorders it; needs at least one value. Of eight it returns the
// fifth smallest.
double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

DynamicResolution::DynamicResolution(Options options) : options_(options) {
    options_.ceiling = std::clamp(options_.ceiling, 0.25f, 1.0f);
    options_.floor = std::clamp(options_.floor, 0.25f, options_.ceiling);
    // Written as a negation so that NaN is replaced too.
    if (!(options_.step > 0.0f)) {
        options_.step = 0.05f;
    }
    if (!(options_.budget > 0.0)) {
        options_.budget = 0.02;
    }
    frames_.reserve(kFramesBeforeUp);
}

float DynamicResolution::Snap(float scale) const {
    // With floor 0.5 and step 0.05, 0.93 is 8.6 steps, rounds to 9 and gives 0.95.
    const float steps = std::round((scale - options_.floor) / options_.step);
    return std::clamp(options_.floor + steps * options_.step, options_.floor, options_.ceiling);
}

float DynamicResolution::Update(float current, double frameSeconds) {
    const float now = Snap(current);
    if (!(frameSeconds > 0.0) || !std::isfinite(frameSeconds)) {
        return now;
    }
    frames_.push_back(frameSeconds);
    if (frames_.size() > kFramesBeforeUp) {
        frames_.erase(frames_.begin());
    }
    if (frames_.size() < kFramesBeforeDown) {
        return now;
    }
    float next = now;
    const double recent = Median(
        std::vector<double>(frames_.end() - static_cast<std::ptrdiff_t>(kFramesBeforeDown), frames_.end()));
    if (recent > options_.budget * kOverShare) {
        // Far over the budget, two steps at once: a view that costs half again as much as it may
        // would otherwise take a second of slow frames to come right.
        const int steps = recent > options_.budget * 1.5 ? 2 : 1;
        next = Snap(now - static_cast<float>(steps) * options_.step);
    } else if (frames_.size() >= kFramesBeforeUp && Median(frames_) < options_.budget * kUnderShare) {
        next = Snap(now + options_.step);
    }
    // At the floor or ceiling Snap returns the same value, so the window is kept.
    if (next != now) {
        frames_.clear();
    }
    return next;
}

}  // namespace engine
