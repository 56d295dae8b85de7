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
    p.condition = [pred = std::move(predicate)] { return !pred(); };
}

RoutineRunner::RoutineRunner(const Time& time) : time_(&time) {}

RoutineRunner::~RoutineRunner() {
    StopAll();
}

uint64_t RoutineRunner::frame() const {
    return time_->frameCount;
}

RoutineHandle RoutineRunner::Start(Routine routine, const void* owner, std::shared_ptr<LifeToken> ownerLife) {
    if (!routine.valid()) {
        return {};
    }
    uint64_t id = nextId_++;
    Entry entry;
    entry.handle = routine.Release();
    entry.owner = owner;
    entry.ownerLife = std::move(ownerLife);
    entry.handle.promise().runner = this;
    entry.handle.promise().id = id;
    entries_.emplace(id, std::move(entry));
    if (owner != nullptr) {
        byOwner_[owner].push_back(id);
    }
    Resume(id);
    return IsRunning(RoutineHandle{id}) ? RoutineHandle{id} : RoutineHandle{};
}

RoutineHandle RoutineRunner::StartChild(Routine::Handle child, uint64_t parentId) {
    auto parent = entries_.find(parentId);
    const void* owner = parent != entries_.end() ? parent->second.owner : nullptr;
    auto life = parent != entries_.end() ? parent->second.ownerLife : nullptr;
    uint64_t id = nextId_++;
    Entry entry;
    entry.handle = child;
    entry.owner = owner;
    entry.ownerLife = std::move(life);
    entry.parent = parentId;
    child.promise().runner = this;
    child.promise().id = id;
    entries_.emplace(id, std::move(entry));
    if (owner != nullptr) {
        byOwner_[owner].push_back(id);
    }
    Resume(id);
    return RoutineHandle{id};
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
    while (!entries_.empty()) {
        auto it = entries_.begin();
        if (it->second.running) {
            // Only reachable when a routine tears its own runner down; leave it to unwind.
            it->second.stopped = true;
            break;
        }
        Erase(it);
    }
}

void RoutineRunner::Erase(std::map<uint64_t, Entry>::iterator it) {
    Entry& e = it->second;
    if (e.owner != nullptr) {
        auto owned = byOwner_.find(e.owner);
        if (owned != byOwner_.end()) {
            auto& ids = owned->second;
            for (size_t i = 0; i < ids.size(); ++i) {
                if (ids[i] == it->first) {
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
    Routine::Handle h = e.handle;
    entries_.erase(it);
    h.destroy();
}

bool RoutineRunner::Ready(const Entry& entry, bool endOfFrame) const {
    const RoutinePromise& p = entry.handle.promise();
    if (endOfFrame) {
        return p.wait == WaitKind::EndOfFrame && p.armedFrame <= frame();
    }
    if (p.armedFrame >= frame()) {
        return false;
    }
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::ScaledSeconds:
            return time_->time + kTimeEpsilon >= p.until;
        case WaitKind::RealSeconds:
            return time_->unscaledTime + kTimeEpsilon >= p.until;
        case WaitKind::Condition:
            return p.condition && p.condition();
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
    h.promise().wait = WaitKind::None;
    h.resume();
    // The routine may have started others meanwhile: look our entry up again.
    it = entries_.find(id);
    if (it == entries_.end()) {
        return;
    }
    it->second.running = false;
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
        bool finished = h.done();
        uint64_t parent = it->second.parent;
        Erase(it);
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
    // Snapshot the ids: routines started during this phase wait for the next frame anyway.
    std::vector<uint64_t> due;
    due.reserve(entries_.size());
    for (auto& [id, entry] : entries_) {
        if (entry.ownerLife && !entry.ownerLife->alive) {
            entry.stopped = true;
        }
        due.push_back(id);
    }
    for (uint64_t id : due) {
        auto it = entries_.find(id);
        if (it == entries_.end()) {
            continue;
        }
        if (it->second.stopped) {
            Erase(it);
            continue;
        }
        if (Ready(it->second, false)) {
            Resume(id);
        }
    }
}

void RoutineRunner::TickEndOfFrame() {
    std::vector<uint64_t> due;
    for (auto& [id, entry] : entries_) {
        if (!entry.stopped && entry.handle.promise().wait == WaitKind::EndOfFrame &&
            entry.handle.promise().armedFrame <= frame()) {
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
}

}  // namespace engine
