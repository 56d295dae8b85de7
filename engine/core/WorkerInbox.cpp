/*
 * Queues closures under a mutex and runs them in batches during the world's input phase, for which
 * the object is registered from construction to destruction.
 */
#include "engine/core/WorkerInbox.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

WorkerInbox::WorkerInbox(World& world) : world_(world) {
    world_.AddSystem(FramePhase::Input, this);
}

WorkerInbox::~WorkerInbox() {
    world_.RemoveSystem(FramePhase::Input, this);
}

void WorkerInbox::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

size_t WorkerInbox::pending() const {
    std::lock_guard lock(mutex_);
    return posted_.size();
}

void WorkerInbox::Drain() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        // Work posted while this batch runs lands in the emptied queue and waits for the next
        // Drain.
        ready.swap(posted_);
    }
    // Outside the lock: a closure may start a worker that posts at once.
    for (auto& work : ready) {
        // Caught per closure, so one std::exception does not stop the rest.
        try {
            work();
        } catch (const std::exception& e) {
            log::Error("a worker's result could not be handled on the main thread: {}", e.what());
        }
    }
}

void WorkerInbox::RunPhase(World& /*world*/) {
    Drain();
}

}  // namespace engine
