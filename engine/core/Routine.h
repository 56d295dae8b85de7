#pragma once
// Routines: C++20 coroutines that wait for frames, seconds or conditions, the
// way the game sequences timed steps. A routine is started through a
// component (Component::StartCoroutine) or a RoutineRunner and dies with its
// owner.
//
//   Routine Blink() { co_await WaitForSeconds(0.5); Hide(); co_await NextFrame(); Show(); }
//
// Every wait that begins in frame N is first looked at in frame N+1 (the
// routine phase after Update), except WaitForEndOfFrame, which resumes in the
// end-of-frame phase of the same frame, after rendering.
//
// Never start a routine from a temporary lambda: its closure dies at the first
// suspension. Member functions and free functions with parameters are fine
// (parameters are copied into the routine).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class RoutineRunner;
struct Time;
struct LifeToken;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, Frame, ScaledSeconds, RealSeconds, EndOfFrame, Condition, Child };

struct RoutinePromise;

class Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame over to a runner.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // co_await on a routine starts it as a child and resumes when it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<RoutinePromise> parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

struct RoutinePromise {
    RoutineRunner* runner = nullptr;
    uint64_t id = 0;
    WaitKind wait = WaitKind::None;
    uint64_t armedFrame = 0;
    double until = 0;
    std::function<bool()> condition;
    uint64_t child = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    void Arm(WaitKind kind);
};

// --- What a routine can wait for -------------------------------------------

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const { h.promise().Arm(WaitKind::Frame); }
    void await_resume() const noexcept {}
};

// Seconds of scaled time: never ends while the time scale is 0.
struct WaitForSeconds {
    explicit WaitForSeconds(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};

// Seconds of unscaled time: goes on through pauses and bullet time.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const {
        h.promise().Arm(WaitKind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

// Checked once per frame in the routine phase, from the next frame on.
// Capture plain pointers, not shared_ptrs, in the predicate: g++ 12 destroys the
// temporaries of a co_await expression twice.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

// --- The scheduler ---------------------------------------------------------

class RoutineRunner {
public:
    // `describeOwner` turns an owner pointer into text for error lines.
    using OwnerDescriber = std::function<std::string(const void* owner)>;

    explicit RoutineRunner(const Time& time);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    void SetOwnerDescriber(OwnerDescriber describer) { describeOwner_ = std::move(describer); }

    // Runs the routine up to its first wait. `owner` may be null; `ownerLife`,
    // when given, ends the routine once the owner is gone.
    RoutineHandle Start(Routine routine, const void* owner = nullptr,
                        std::shared_ptr<LifeToken> ownerLife = nullptr);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const void* owner);
    void StopAll();

    bool IsRunning(RoutineHandle handle) const;
    size_t count() const { return entries_.size(); }

    // Frame phases.
    void TickFrame();
    void TickEndOfFrame();

    const Time& time() const { return *time_; }
    uint64_t frame() const;

private:
    struct Entry {
        Routine::Handle handle;
        const void* owner = nullptr;
        std::shared_ptr<LifeToken> ownerLife;
        uint64_t parent = 0;  // routine waiting on this one
        bool stopped = false;
        bool running = false;
    };

    friend class Routine;
    RoutineHandle StartChild(Routine::Handle child, uint64_t parentId);
    RoutineHandle Insert(Routine::Handle handle, const void* owner, std::shared_ptr<LifeToken> ownerLife,
                         uint64_t parent);
    void Resume(uint64_t id);
    bool Ready(const Entry& entry) const;
    void Erase(std::unordered_map<uint64_t, Entry>::iterator it);
    void CompactOrder();

    const Time* time_;
    uint64_t nextId_ = 1;
    // Node-based, so an entry stays put while its routine runs and others start.
    std::unordered_map<uint64_t, Entry> entries_;
    // Ids in start order, the order routines are resumed in; erased ids are skipped, then compacted.
    std::vector<uint64_t> order_;
    size_t erasedSinceCompact_ = 0;
    std::unordered_map<const void*, std::vector<uint64_t>> byOwner_;
    OwnerDescriber describeOwner_;
};

}  // namespace engine
