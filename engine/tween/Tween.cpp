/*
 * Moves tweens through time and gives the game's handle its controls over the shared core.
 * StepTween uses up the delay, adds the rest to elapsed, has PositionAt turn that into a position
 * within a pass, and hands it to ApplyAndNotify, which eases and writes the value before running
 * the callbacks. FinishTween jumps straight to that last stage. A callback may kill, complete or
 * restart its own tween, so the flags and the restart count are read again after callbacks return.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenStep.h"

namespace engine {

namespace detail {

// Infinity keeps the end test in StepTween false for an endless tween, however long it runs.
double TweenCore::TotalDuration() const {
    if (loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(duration) * loops;
}

// With duration 2, two Yoyo passes and at = 2.5, passes is 1.25: pass 1 runs backwards, giving 1 -
// 0.25 = 0.75. At 4 the last pass is also pass 1, so the tween ends on 0, its start value. The end
// is handled apart because the floor there would already name the pass after the last.
float TweenCore::PositionAt(double at) const {
    const int lastPass = loops < 0 ? std::numeric_limits<int>::max() : loops - 1;
    auto passPosition = [&](long long pass, double fraction) {
        bool backwards = loopType == LoopType::Yoyo && pass % 2 == 1;
        return static_cast<float>(backwards ? 1.0 - fraction : fraction);
    };
    if (duration <= 0 || at >= TotalDuration() - kTweenTimeEpsilon) {
        return passPosition(lastPass, 1.0);
    }
    double passes = at / duration;
    double pass = std::floor(passes);
    return passPosition(static_cast<long long>(pass), passes - pass);
}

// Leaves captured set, so a restarted tween keeps the start value it first read.
void TweenCore::Reset() {
    delayElapsed = 0;
    elapsed = 0;
    complete = false;
    paused = false;
    ++restarts;
}

// A callback that captured a handle to its own tween would keep the core alive through itself;
// clearing it breaks that cycle.
void TweenCore::ReleaseCallbacks() {
    onUpdate = nullptr;
    onComplete = nullptr;
    ReleaseAccessors();
}

std::string TweenCore::Describe() const {
    if (!hasOwner) {
        return "a tween with no target";
    }
    if (GameObject* go = ownerObject.get()) {
        return "a tween on \"" + go->path() + "\"";
    }
    return "a tween on a destroyed target";
}

namespace {

// Runs one callback unless the target has gone; a throwing callback is logged
// and ends its tween, and the frame goes on.
void Invoke(TweenCore& t, const std::function<void()>& callback, const char* which) {
    if (!callback || t.killed) {
        return;
    }
    // Asked again before each callback, since the setter or the update callback may have destroyed
    // the target.
    if (t.OwnerGone()) {
        t.killed = true;
        return;
    }
    // A copy: the callback may replace its own tween's callbacks.
    std::function<void()> call = callback;
    try {
        call();
    } catch (const std::exception& ex) {
        log::Error("{}: its {} callback threw \"{}\"; the tween is killed", t.Describe(), which, ex.what());
        t.killed = true;
    } catch (...) {
        log::Error("{}: its {} callback threw; the tween is killed", t.Describe(), which);
        t.killed = true;
    }
}

// The value at `position`, then OnUpdate and, on the last step, OnComplete.
void ApplyAndNotify(TweenCore& t, float position, bool finished) {
    if (t.OwnerGone()) {
        t.killed = true;
        return;
    }
    if (!t.captured) {
        t.Capture();
        t.captured = true;
    }
    t.Apply(EaseValue(t.ease, position));
    // Set before the callbacks, so a Complete called from inside one returns at once instead of
    // finishing the tween twice.
    if (finished) {
        t.complete = true;
    }
    // If the update callback restarts the tween, the count differs and this pass no longer reports
    // completion; a restart from the complete callback likewise escapes the auto-kill.
    const uint32_t pass = t.restarts;
    Invoke(t, t.onUpdate, "update");
    if (!finished || t.killed || t.restarts != pass) {
        return;
    }
    Invoke(t, t.onComplete, "complete");
    if (t.autoKill && t.restarts == pass) {
        t.killed = true;
    }
}

}  // namespace

void StepTween(TweenCore& t, double seconds) {
    if (t.killed || t.paused || t.complete) {
        return;
    }
    if (t.OwnerGone()) {
        t.killed = true;
        return;
    }
    if (t.delayElapsed < t.delay) {
        t.delayElapsed += seconds;
        if (t.delayElapsed < t.delay - kTweenTimeEpsilon) {
            return;
        }
        // What is left of this step after the delay moves the tween.
        seconds = std::max(0.0, t.delayElapsed - t.delay);
        // With a delay of 1, 0.9 already waited and a step of 0.25, the tween moves by 0.15.
        t.delayElapsed = t.delay;
    }
    t.elapsed += seconds;
    const double total = t.TotalDuration();
    const bool finished = t.elapsed >= total - kTweenTimeEpsilon;
    if (finished) {
        t.elapsed = total;
    }
    ApplyAndNotify(t, t.PositionAt(t.elapsed), finished);
}

void FinishTween(TweenCore& t) {
    if (t.killed || t.complete) {
        return;
    }
    t.delayElapsed = t.delay;
    // The total of an endless tween is infinite, so its elapsed time stays as it was.
    if (t.loops >= 0) {
        t.elapsed = t.TotalDuration();
    }
    // An endless tween asked to finish ends on the end value of a forward pass.
    float position = t.loops >= 0 ? t.PositionAt(t.elapsed) : 1.0f;
    ApplyAndNotify(t, position, true);
}

}  // namespace detail

Tween& Tween::SetEase(Ease ease) {
    if (core_) {
        core_->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_) {
        // Written as a negation so that NaN is caught too.
        if (!(seconds >= 0)) {
            log::Warning("{}: delay {} is not a non-negative number of seconds; no delay", core_->Describe(),
                         seconds);
            seconds = 0;
        }
        core_->delay = seconds;
    }
    return *this;
}

Tween& Tween::SetTime(TweenTime time) {
    if (core_) {
        core_->time = time;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Any negative count becomes -1, and 0 becomes a single pass.
        core_->loops = loops < 0 ? -1 : std::max(loops, 1);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) {
        core_->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (core_) {
        core_->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) {
        core_->onComplete = std::move(callback);
    }
    return *this;
}

bool Tween::IsActive() const {
    return core_ && !core_->killed && !core_->OwnerGone();
}

bool Tween::IsPlaying() const {
    return IsActive() && !core_->paused && !core_->complete;
}

bool Tween::IsComplete() const {
    return core_ && core_->complete;
}

float Tween::duration() const {
    return core_ ? core_->duration : 0.0f;
}

float Tween::elapsed() const {
    return core_ ? static_cast<float>(core_->elapsed) : 0.0f;
}

void Tween::Kill() {
    if (core_) {
        // Only the flag changes, so a callback may kill the tween that is running it.
        core_->killed = true;
    }
}

void Tween::Complete() {
    if (IsActive()) {
        detail::FinishTween(*core_);
    }
}

void Tween::Restart() {
    if (!IsActive()) {
        return;
    }
    core_->Reset();
    // Before the first capture there is no start value to write back, only a default one.
    if (core_->captured) {
        core_->Apply(0.0f);
    }
}

void Tween::Pause() {
    if (core_) {
        core_->paused = true;
    }
}

// Does not revive a completed tween, as StepTween still skips it; that takes Restart.
void Tween::Play() {
    if (core_) {
        core_->paused = false;
    }
}

}  // namespace engine
