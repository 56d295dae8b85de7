#pragma once
// Hands results from worker threads back to the main thread. Post may be
// called from any thread; what was posted runs on the main thread in the
// input phase of the next frame, in posting order. A world service:
// world.Service<engine::WorkerInbox>(), fetched on the main thread and handed
// to the worker, which must be joined before the world ends.

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class WorkerInbox : public IFrameSystem {
public:
    explicit WorkerInbox(World& world);
    ~WorkerInbox() override;
    WorkerInbox(const WorkerInbox&) = delete;
    WorkerInbox& operator=(const WorkerInbox&) = delete;

    // Any thread. The closure must check that what it touches still exists:
    // its owner may have been destroyed in the meantime (capture a Ref).
    void Post(std::function<void()> work);
    // Main thread: runs what has arrived so far. The frame does this in its
    // input phase; tests without a frame loop may call it directly.
    void Drain();
    size_t pending() const;

    void RunPhase(World& world) override;

private:
    World& world_;
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace engine
