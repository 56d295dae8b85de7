// Frame overhead: objects with one trivial Update, and routines waiting one frame.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

struct Ticker : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct Waiter : engine::Component {
    int resumes = 0;
    engine::Routine Loop() {
        for (;;) {
            co_await engine::NextFrame();
            ++resumes;
        }
    }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    engine::log::SetPrinting(false);
    engine::World world;
    const auto count = state.range(0);
    for (int64_t i = 0; i < count; ++i) {
        world.CreateGameObject("ticker")->AddComponent<Ticker>();
    }
    world.RunFrame(0.02);  // Start
    for (auto _ : state) {
        world.RunFrame(0.02);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    engine::log::SetPrinting(false);
    engine::World world;
    const auto count = state.range(0);
    auto* holder = world.CreateGameObject("routines")->AddComponent<Waiter>();
    for (int64_t i = 0; i < count; ++i) {
        holder->StartCoroutine(holder->Loop());
    }
    for (auto _ : state) {
        world.RunFrame(0.02);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
