/*
 * Turns a linear position into an eased one through a constant table that also holds each ease's
 * name. EaseValue settles both ends itself and asks the table's curve only for what lies strictly
 * between them. EaseName and Entry find a row by using the enum value as an index, so the table's
 * order is part of the contract and is checked at compile time; ParseEase compares names instead.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <utility>

#include <tweeny/easing.h>

namespace engine {

namespace {

using Curve = float (*)(float);

// Fixes tweeny's start and end at 0 and 1, so the result is the eased fraction itself:
// quadraticOutEasing at 0.5 gives 0.75. Each instance is a plain function whose address fits the
// table.
template <typename E>
float Run(float position) {
    return E::template run<float>(position, 0.0f, 1.0f);
}

struct EaseEntry {
    Ease ease;
    const char* name;
    Curve curve;
};

// tweeny supplies the curves; the ends are snapped in EaseValue because its
// exponential curves stop short of 0 and 1.
constexpr std::array<EaseEntry, 19> kEases{{
    {Ease::Linear, "Linear", &Run<tweeny::easing::linearEasing>},
    {Ease::InSine, "InSine", &Run<tweeny::easing::sinusoidalInEasing>},
    {Ease::OutSine, "OutSine", &Run<tweeny::easing::sinusoidalOutEasing>},
    {Ease::InOutSine, "InOutSine", &Run<tweeny::easing::sinusoidalInOutEasing>},
    {Ease::InQuad, "InQuad", &Run<tweeny::easing::quadraticInEasing>},
    {Ease::OutQuad, "OutQuad", &Run<tweeny::easing::quadraticOutEasing>},
    {Ease::InOutQuad, "InOutQuad", &Run<tweeny::easing::quadraticInOutEasing>},
    {Ease::InCubic, "InCubic", &Run<tweeny::easing::cubicInEasing>},
    {Ease::OutCubic, "OutCubic", &Run<tweeny::easing::cubicOutEasing>},
    {Ease::InOutCubic, "InOutCubic", &Run<tweeny::easing::cubicInOutEasing>},
    {Ease::InQuart, "InQuart", &Run<tweeny::easing::quarticInEasing>},
    {Ease::OutQuart, "OutQuart", &Run<tweeny::easing::quarticOutEasing>},
    {Ease::InOutQuart, "InOutQuart", &Run<tweeny::easing::quarticInOutEasing>},
    {Ease::InExpo, "InExpo", &Run<tweeny::easing::exponentialInEasing>},
    {Ease::OutExpo, "OutExpo", &Run<tweeny::easing::exponentialOutEasing>},
    {Ease::InOutExpo, "InOutExpo", &Run<tweeny::easing::exponentialInOutEasing>},
    {Ease::InBack, "InBack", &Run<tweeny::easing::backInEasing>},
    {Ease::OutBack, "OutBack", &Run<tweeny::easing::backOutEasing>},
    {Ease::InOutBack, "InOutBack", &Run<tweeny::easing::backInOutEasing>},
}};

// Entry indexes by enum value, so a row out of place would silently give an ease the wrong curve
// and name.
static_assert(
    [] {
        for (size_t i = 0; i < kEases.size(); ++i) {
            if (kEases[i].ease != static_cast<Ease>(i)) {
                return false;
            }
        }
        return true;
    }(),
    "kEases must list the eases in the order of the enum");

// A value outside the enum, a negative one included since it wraps to a huge index, falls back to
// Linear.
const EaseEntry& Entry(Ease ease) {
    auto index = static_cast<size_t>(ease);
    return index < kEases.size() ? kEases[index] : kEases[0];
}

}  // namespace

float EaseValue(Ease ease, float position) {
    if (!(position > 0.0f)) {  // also NaN
        return 0.0f;
    }
    if (position >= 1.0f) {
        return 1.0f;
    }
    return Entry(ease).curve(position);
}

const char* EaseName(Ease ease) {
    return Entry(ease).name;
}

// The match is exact and case-sensitive.
bool ParseEase(std::string_view name, Ease& out) {
    for (const EaseEntry& e : kEases) {
        if (name == e.name) {
            out = e.ease;
            return true;
        }
    }
    return false;
}

}  // namespace engine
