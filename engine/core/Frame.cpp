// The frame function: the one place that decides what runs when.
#include <chrono>

#include "engine/core/World.h"

namespace engine {

namespace {

class PhaseTimer {
public:
    PhaseTimer(PhaseTimings& timings, FramePhase phase)
        : slot_(timings.seconds[static_cast<size_t>(phase)]), start_(std::chrono::steady_clock::now()) {}
    ~PhaseTimer() {
        slot_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    double& slot_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

void World::RunFrame(double unscaledSeconds) {
    time_.Advance(unscaledSeconds);
    ++timings_.frames;
    auto runSystem = [this](FramePhase phase) {
        // Copy: a system may add or remove systems while it runs.
        auto systems = systems_[static_cast<size_t>(phase)];
        for (IFrameSystem* system : systems) {
            system->RunPhase(*this);
        }
    };
    {
        // 1. platform events and input
        PhaseTimer t(timings_, FramePhase::Input);
        input_.BeginFrame();
        runSystem(FramePhase::Input);
    }
    {
        // 2. Start of components enabled since the last frame
        PhaseTimer t(timings_, FramePhase::Start);
        RunStartPhase();
    }
    {
        // 3. Update
        PhaseTimer t(timings_, FramePhase::Update);
        RunUpdatePhase(false);
    }
    {
        // 4. routines waiting on a frame, on seconds or on a condition
        PhaseTimer t(timings_, FramePhase::Routines);
        routines_.TickFrame();
    }
    {
        // 5. tweens
        PhaseTimer t(timings_, FramePhase::Tweens);
        runSystem(FramePhase::Tweens);
    }
    {
        // 6. LateUpdate
        PhaseTimer t(timings_, FramePhase::LateUpdate);
        RunUpdatePhase(true);
    }
    {
        // 7. physics sync (transforms to colliders)
        PhaseTimer t(timings_, FramePhase::PhysicsSync);
        runSystem(FramePhase::PhysicsSync);
    }
    {
        // 8. render: cameras by depth, then the canvas
        PhaseTimer t(timings_, FramePhase::Render);
        runSystem(FramePhase::Render);
    }
    {
        // 9. routines waiting for the end of the frame
        PhaseTimer t(timings_, FramePhase::EndOfFrame);
        routines_.TickEndOfFrame();
    }
    {
        // 10. the destroy queue, then a scene switch asked for during the frame
        PhaseTimer t(timings_, FramePhase::DestroyQueue);
        RunDestroyQueue();
        scenes_.Tick();
    }
}

}  // namespace engine
