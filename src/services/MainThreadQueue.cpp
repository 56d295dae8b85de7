/*
 * Holds callbacks until their time on the unscaled clock has come, then runs them in the input
 * phase. The constructor registers the queue with the world and the destructor removes it, so the
 * world must outlive it.
 */
#include "src/services/MainThreadQueue.h"

#include <algorithm>

namespace reef {

MainThreadQueue::MainThreadQueue(engine::World& world) : world_(world) {
    world_.AddSystem(engine::FramePhase::Input, this);
}

MainThreadQueue::~MainThreadQueue() {
    world_.RemoveSystem(engine::FramePhase::Input, this);
}

void MainThreadQueue::Post(double seconds, std::function<void()> fn) {
    const auto& time = world_.time();
    // A negative delay counts as zero, which still means the next frame at the earliest.
    items_.push_back(
        {time.unscaledTime + std::max(0.0, seconds), time.frameCount, nextOrder_++, std::move(fn)});
}

void MainThreadQueue::RunPhase(engine::World& world) {
    const auto& time = world.time();
    // Sums of fixed steps fall just short of round values.
    constexpr double kSlack = 1e-6;
    // Due items are moved out before any runs, since a callback that posts would change items_
    // during the loop.
    std::vector<Item> due;
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->postedIn < time.frameCount && it->due <= time.unscaledTime + kSlack) {
            due.push_back(std::move(*it));
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // A callback may post more; those wait for a later frame.
    for (Item& item : due) {
        item.fn();
    }
}

}  // namespace reef
