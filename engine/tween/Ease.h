#pragma once
// The easing curves tweens are shaped by: a position in [0, 1] of a tween's
// time in, the eased fraction of the way from start to end out.

#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    // The back eases overshoot by 1.70158 (about 10 %) before settling.
    InBack,
    OutBack,
    InOutBack,
};

// Exactly 0 at or below position 0 and exactly 1 at or above position 1, so a
// tween starts and ends on its values even where a curve only approaches them.
float EaseValue(Ease ease, float position);

const char* EaseName(Ease ease);
// False (and `out` untouched) for a name that is not one of the eases above ("OutBack").
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
