#pragma once
// The steps a tween goes through, shared by the service's tick and the
// handle's Complete: private to the tween module.

#include "engine/tween/Tween.h"

namespace engine::detail {

// Sums of 1/50 s steps fall just short of round values; a tween this close
// to its end (seconds) has reached it.
inline constexpr double kTweenTimeEpsilon = 1e-6;

// Advances `t` by `seconds` of its clock, writes the value and runs its callbacks.
void StepTween(TweenCore& t, double seconds);
// Jumps `t` to where its last pass ends, then OnUpdate and OnComplete.
void FinishTween(TweenCore& t);

}  // namespace engine::detail
