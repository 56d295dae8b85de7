#pragma once
// One running tween as the game holds it: a handle to set its ease, delay,
// loops and callbacks, and to ask whether it still plays, kill or restart it.
// Made by the world's Tweens service; an empty or killed handle ignores calls.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class Object;

// Which clock a tween runs on.
enum class TweenTime {
    Scaled,    // follows the time scale: stands still at 0, crawls in bullet time
    Unscaled,  // wall time: keeps running while the game is paused
};

enum class LoopType {
    Restart,  // every pass runs from start to end
    Yoyo,     // passes alternate start→end and end→start
};

namespace detail {

// State shared by a handle and the service; the service drops it once killed.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Reads the start value from the target (once, when the tween first starts).
    virtual void Capture() = 0;
    // Writes start + (end − start) × eased; exactly start at 0 and end at 1.
    virtual void Apply(float eased) = 0;
    // Drops the getter and setter so nothing they captured outlives the tween.
    virtual void ReleaseAccessors() = 0;

    // The tween's own settings, seconds of its clock.
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    TweenTime time = TweenTime::Scaled;
    int loops = 1;  // −1: for ever
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // The target: a dead one ends the tween silently.
    bool hasOwner = false;
    Ref<Object> owner;
    Ref<GameObject> ownerObject;  // the owner itself, or the object of an owning component

    // Progress.
    double delayElapsed = 0;
    double elapsed = 0;  // since the delay ended
    bool captured = false;
    bool complete = false;
    bool paused = false;
    bool killed = false;
    uint32_t restarts = 0;  // tells a callback's restart apart from the pass that called it

    bool OwnerGone() const { return hasOwner && !owner.alive(); }
    // Total time of every pass; infinite loops never end.
    double TotalDuration() const;
    // Where the value stands at `elapsed`: the pass's position in [0, 1].
    float PositionAt(double at) const;
    void Reset();
    void ReleaseCallbacks();
    std::string Describe() const;
};

}  // namespace detail

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // --- settings (chainable; meant for right after creation) ---
    Tween& SetEase(Ease ease);
    // Seconds before the tween starts; the start value is read when it does.
    Tween& SetDelay(float seconds);
    Tween& SetTime(TweenTime time);
    // Number of passes (−1 for ever); a tween of infinite loops never completes.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // With auto-kill off a completed tween is kept, paused on its end value, for Restart.
    Tween& SetAutoKill(bool autoKill);
    // After every step that changed the value, including the last.
    Tween& OnUpdate(std::function<void()> callback);
    // Once, after the last pass ended on its end value; not when killed.
    Tween& OnComplete(std::function<void()> callback);

    // --- queries ---
    // A tween that exists and was not killed (a completed auto-kill tween was).
    bool IsActive() const;
    // Active, started or waiting out its delay, not paused, not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    float duration() const;
    // Seconds since the delay ended.
    float elapsed() const;

    // --- control ---
    // Ends the tween where it stands; no callbacks.
    void Kill();
    // Jumps to the end value, runs OnUpdate and OnComplete; killed after if auto-kill is on.
    void Complete();
    // Back to the beginning (start value and delay again) and playing; for a tween not killed.
    void Restart();
    void Pause();
    void Play();

    bool operator==(const Tween& other) const { return core_ == other.core_; }

private:
    friend class Tweens;
    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine
