/*
 * Runs coroutines in slices on a frame clock. Starting a routine runs it at once up to its first
 * wait; the awaiters record in its promise what it waits for, and TickFrame or TickEndOfFrame
 * later resumes it through Resume. A routine that awaits another starts it as a child and is woken
 * when that child finishes. Entries are found by id, order_ keeps the start order, and byOwner_
 * lets an owner's routines be stopped together. A routine that is executing is never destroyed on
 * the spot: it is marked stopped, and Resume removes it once control returns.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Sums of 1/50 s steps fall just short of round values; a wait of 0.5 s must
// still end after exactly 25 frames.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        // The frame has a single owner, so the source must give up its handle or both destructors
        // would destroy it.
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // A routine made but never started.
    if (handle_) {
        handle_.destroy();
    }
}

// The child runs its first slice inside this call, while the parent still counts as running. That
// is why a child ending here does not wake the parent through Resume; returning false does it
// instead.
bool Routine::await_suspend(std::coroutine_handle<RoutinePromise> parent) {
    RoutinePromise& p = parent.promise();
    RoutineHandle child = p.runner->StartChild(Release(), p.id);
    if (!p.runner->IsRunning(child)) {
        return false;  // finished without waiting: carry on at once
    }
    p.wait = WaitKind::Child;
    p.child = child.id;
    p.armedFrame = p.runner->frame();
    return true;
}

// Ready refuses a wait until the frame number has passed armedFrame. A wait of 0 seconds armed in
// frame 10 therefore ends in frame 11 at the earliest.
void RoutinePromise::Arm(WaitKind kind) {
    wait = kind;
    armedFrame = runner->frame();
}

void WaitForSeconds::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    RoutinePromise& p = h.promise();
    p.Arm(WaitKind::ScaledSeconds);
    p.until = p.runner->time().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    RoutinePromise& p = h.promise();
    p.Arm(WaitKind::RealSeconds);
    p.until = p.runner->time().unscaledTime + seconds;
}

void WaitUntil::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    RoutinePromise& p = h.promise();
    p.Arm(WaitKind::Condition);
    p.condition = std::move(predicate);
}

void WaitWhile::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    RoutinePromise& p = h.promise();
    p.Arm(WaitKind::Condition);
    // Negated so that both predicate waits share WaitKind::Condition, which ends when the stored
    // function returns true.
    p.condition = [pred = std::move(predicate)] { return !pred(); };
}

RoutineRunner::RoutineRunner(const Time& time) : time_(&time) {}

RoutineRunner::~RoutineRunner() {
    StopAll();
}

uint64_t RoutineRunner::frame() const {
    return time_->frameCount;
}

// Takes over the coroutine frame. A parent of 0 means there is none.
RoutineHandle RoutineRunner::Insert(Routine::Handle handle, const void* owner,
                                    std::shared_ptr<LifeToken> ownerLife, uint64_t parent) {
    uint64_t id = nextId_++;
    Entry entry;
    entry.handle = handle;
    entry.owner = owner;
    entry.ownerLife = std::move(ownerLife);
    entry.parent = parent;
    handle.promise().runner = this;
    handle.promise().id = id;
    entries_.emplace(id, std::move(entry));
    order_.push_back(id);
    if (owner != nullptr) {
        byOwner_[owner].push_back(id);
    }
    // The entry must be in all the tables before this, because the first slice may start children
    // or stop itself. When it returns, the routine may already be finished and erased.
    Resume(id);
    return RoutineHandle{id};
}

RoutineHandle RoutineRunner::Start(Routine routine, const void* owner, std::shared_ptr<LifeToken> ownerLife) {
    if (!routine.valid()) {
        return {};
    }
    RoutineHandle h = Insert(routine.Release(), owner, std::move(ownerLife), 0);
    // A routine that ended without waiting gives an empty handle.
    return IsRunning(h) ? h : RoutineHandle{};
}

// The child inherits the parent's owner and life token, so StopOwnedBy and the owner's death end
// it too. Both are copied out before Insert, whose emplace may rehash and invalidate the iterator.
RoutineHandle RoutineRunner::StartChild(Routine::Handle child, uint64_t parentId) {
    auto parent = entries_.find(parentId);
    const void* owner = parent != entries_.end() ? parent->second.owner : nullptr;
    auto life = parent != entries_.end() ? parent->second.ownerLife : nullptr;
    return Insert(child, owner, std::move(life), parentId);
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    auto it = entries_.find(handle.id);
    return it != entries_.end() && !it->second.stopped;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    auto it = entries_.find(handle.id);
    if (it == entries_.end()) {
        return;
    }
    // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
    // only flagged.
    if (it->second.running) {
        it->second.stopped = true;  // torn down once it next suspends
    } else {
        Erase(it);
    }
}

void RoutineRunner::StopOwnedBy(const void* owner) {
    auto found = byOwner_.find(owner);
    if (found == byOwner_.end()) {
        return;
    }
    // The list is taken out of the index first, because destroying a frame runs the destructors of
    // its locals, which may call back into the runner. For the same reason each id is looked up
    // afresh.
    std::vector<uint64_t> ids = std::move(found->second);
    byOwner_.erase(found);
    for (uint64_t id : ids) {
        auto it = entries_.find(id);
        if (it == entries_.end()) {
            continue;
        }
        it->second.owner = nullptr;  // already dropped from the owner index
        if (it->second.running) {
            it->second.stopped = true;
        } else {
            Erase(it);
        }
    }
}

void RoutineRunner::StopAll() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (it->second.running) {
            it->second.stopped = true;  // a routine tearing its own runner down: it unwinds first
        } else {
            Erase(it);
        }
        it = next;
    }
    CompactOrder();
}

void RoutineRunner::Erase(std::unordered_map<uint64_t, Entry>::iterator it) {
    Entry& e = it->second;
    if (e.owner != nullptr) {
        auto owned = byOwner_.find(e.owner);
        if (owned != byOwner_.end()) {
            auto& ids = owned->second;
            for (size_t i = 0; i < ids.size(); ++i) {
                if (ids[i] == it->first) {
                    // Order within an owner does not matter, so the last id fills the gap:
                    // removing 4 from [4, 7, 9] leaves [9, 7].
                    ids[i] = ids.back();
                    ids.pop_back();
                    break;
                }
            }
            if (ids.empty()) {
                byOwner_.erase(owned);
            }
        }
    }
    // The frame is destroyed last, when the tables no longer know the id, so destructors in it
    // that call the runner find consistent state. The id itself stays in order_ until
    // CompactOrder, and the tick loops skip ids without an entry.
    Routine::Handle h = e.handle;
    entries_.erase(it);
    ++erasedSinceCompact_;
    h.destroy();
}

void RoutineRunner::CompactOrder() {
    if (erasedSinceCompact_ == 0) {
        return;
    }
    std::erase_if(order_, [this](uint64_t id) { return entries_.find(id) == entries_.end(); });
    erasedSinceCompact_ = 0;
}

bool RoutineRunner::Ready(const Entry& entry) const {
    const RoutinePromise& p = entry.handle.promise();
    if (p.armedFrame >= frame()) {
        return false;
    }
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::ScaledSeconds:
            // For a wait of 0.5 armed at time 2.0, until is 2.5. A clock that has summed to
            // 2.49999999 passes, as the epsilon lifts it to 2.50000009.
            return time_->time + kTimeEpsilon >= p.until;
        case WaitKind::RealSeconds:
            return time_->unscaledTime + kTimeEpsilon >= p.until;
        case WaitKind::Condition:
            return p.condition && p.condition();
        // These two are not polled here: TickEndOfFrame resumes the first, and the end of the
        // child resumes the second.
        case WaitKind::EndOfFrame:
        case WaitKind::Child:
            return false;
    }
    return false;
}

void RoutineRunner::Resume(uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) {
        return;
    }
    Routine::Handle h = it->second.handle;
    it->second.running = true;
    // Clears the wait that just ended; the routine sets a new one if it suspends on another
    // awaiter.
    h.promise().wait = WaitKind::None;
    h.resume();
    // The routine may have started others meanwhile: look our entry up again.
    it = entries_.find(id);
    if (it == entries_.end()) {
        return;
    }
    it->second.running = false;
    // An exception ends up in the log instead of reaching the tick loop, so the other routines
    // still get their turn.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            log::Error("routine of {} threw: {}", describeOwner_ ? describeOwner_(it->second.owner) : "?",
                       ex.what());
        } catch (...) {
            log::Error("routine of {} threw an unknown exception",
                       describeOwner_ ? describeOwner_(it->second.owner) : "?");
        }
        h.promise().error = nullptr;
    }
    if (h.done() || it->second.stopped) {
        // Read before Erase, which destroys the frame and the entry.
        bool finished = h.done();
        uint64_t parent = it->second.parent;
        Erase(it);
        // Only a child that ran to its end wakes its parent, and it does so at once, not on the
        // next frame. The parent may meanwhile be gone, stopped, still inside StartChild or
        // waiting for something else, hence the checks.
        if (finished && parent != 0) {
            auto p = entries_.find(parent);
            if (p != entries_.end() && !p->second.stopped && !p->second.running &&
                p->second.handle.promise().wait == WaitKind::Child &&
                p->second.handle.promise().child == id) {
                Resume(parent);
            }
        }
    }
}

void RoutineRunner::TickFrame() {
    // Routines started during this phase are past the captured size; they wait for the next frame anyway.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        auto it = entries_.find(order_[i]);
        if (it == entries_.end()) {
            continue;
        }
        Entry& e = it->second;
        // A routine whose owner has died is dropped without running again. One started without a
        // life token skips this test.
        if (e.stopped || (e.ownerLife && !e.ownerLife->alive)) {
            Erase(it);
            continue;
        }
        if (Ready(e)) {
            Resume(it->first);
        }
    }
    CompactOrder();
}

void RoutineRunner::TickEndOfFrame() {
    // Collected first because resumed routines may add to order_. It also means that one which
    // waits for the end of frame again runs only once per call. armedFrame is not checked, so a
    // wait armed earlier in this frame ends in it.
    std::vector<uint64_t> due;
    for (uint64_t id : order_) {
        auto it = entries_.find(id);
        if (it != entries_.end() && !it->second.stopped &&
            it->second.handle.promise().wait == WaitKind::EndOfFrame) {
            due.push_back(id);
        }
    }
    for (uint64_t id : due) {
        auto it = entries_.find(id);
        if (it == entries_.end() || it->second.stopped) {
            continue;
        }
        if (it->second.ownerLife && !it->second.ownerLife->alive) {
            Erase(it);
            continue;
        }
        Resume(id);
    }
    CompactOrder();
}

}  // namespace engine
