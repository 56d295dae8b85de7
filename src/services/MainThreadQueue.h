#pragma once
// Delivers the SDK stand-ins' callbacks on the main thread, in the input
// phase of a later frame, the way a platform SDK's callbacks reach the game.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/World.h"

namespace reef {

class MainThreadQueue : public engine::IFrameSystem {
public:
    explicit MainThreadQueue(engine::World& world);
    ~MainThreadQueue() override;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Runs `fn` once `seconds` of real time have passed, never in the frame
    // that posted it. Callbacks due in the same frame run in posting order.
    void Post(double seconds, std::function<void()> fn);
    size_t pending() const { return items_.size(); }

    void RunPhase(engine::World& world) override;

private:
    struct Item {
        double due = 0;         // unscaled seconds since start-up
        uint64_t postedIn = 0;  // frame count when posted
        uint64_t order = 0;
        std::function<void()> fn;
    };
    engine::World& world_;
    std::vector<Item> items_;
    uint64_t nextOrder_ = 0;
};

}  // namespace reef
