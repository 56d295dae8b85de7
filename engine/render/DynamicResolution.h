#pragma once
// Adapts the 3D view's share of the screen to hold a frame budget: a step down while frames run
// over it, a step back up while they run well under it. Each step waits for frames drawn at the
// new scale before the next is judged, and climbing back waits longer than giving way, so the
// scale does not swing between two steps. The interface is not scaled.

#include <cstddef>
#include <vector>

namespace engine {

class DynamicResolution {
public:
    struct Options {
        float floor = 0.5f;    // the smallest share of the screen's width and height
        float ceiling = 1.0f;  // the largest
        float step = 0.05f;    // scales are the floor plus whole steps
        double budget = 0.02;  // seconds a frame may take (a 50 fps frame)
    };

    explicit DynamicResolution(Options options);

    // The scale for the next frame, after a frame at `current` that took `frameSeconds` of wall
    // time to run and draw. A reading that is not a positive number is passed over.
    float Update(float current, double frameSeconds);

    const Options& options() const { return options_; }

    // Frames judged before a step down, and before a step up.
    static constexpr size_t kFramesBeforeDown = 8;
    static constexpr size_t kFramesBeforeUp = 40;
    // A step down when the frames' median is past this share of the budget; a step up when it is
    // under this share, which leaves room for the larger view's extra pixels. The gap between the
    // two keeps a scale that holds the budget from being given up for one that does not.
    static constexpr double kOverShare = 1.0;
    static constexpr double kUnderShare = 0.75;

private:
    float Snap(float scale) const;

    Options options_;
    std::vector<double> frames_;  // since the last step
};

}  // namespace engine
