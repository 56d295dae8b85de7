// Cost per frame of many running tweens (the coin burst, panels, counters at
// once) and of many animators (a stage's fish), stepped by the real frame loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace {

// Tweens are created before the timed loop and repeat forever, so each timed frame steps the same
// number of live ones. One way of the yoyo takes 1 s, which is 50 frames of 0.02 s.
void BM_FrameWithTweens(benchmark::State& state) {
    engine::log::SetPrinting(false);
    engine::World world;
    auto& tweens = world.Service<engine::Tweens>();
    const auto count = state.range(0);
    for (int64_t i = 0; i < count; ++i) {
        engine::Transform* t = world.CreateGameObject("coin")->transform();
        tweens.LocalMove(t, {100, 50, 0}, 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InQuart);
    }
    for (auto _ : state) {
        world.RunFrame(0.02);
    }
    state.SetItemsProcessed(state.iterations() * count);
    // kIsRate divides by the measured time and kInvert flips the result, giving time per tween
    // step: 10,000 tweens in a 200 µs frame come out as 20 ns.
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting and finishing short tweens every frame: the churn of menus and popups.
void BM_TweenChurn(benchmark::State& state) {
    engine::log::SetPrinting(false);
    engine::World world;
    auto& tweens = world.Service<engine::Tweens>();
    engine::Transform* t = world.CreateGameObject("popup")->transform();
    const auto perFrame = state.range(0);
    for (auto _ : state) {
        // A 0.04 s tween covers two frames of 0.02 s, so after the first few iterations each timed
        // frame pays for finishing old tweens as well as for starting new ones.
        for (int64_t i = 0; i < perFrame; ++i) {
            tweens.Scale(t, 1.0f, 0.04f).SetEase(engine::Ease::OutBack);
        }
        world.RunFrame(0.02);
    }
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_TweenChurn)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_FrameWithAnimators(benchmark::State& state) {
    engine::log::SetPrinting(false);
    engine::World world;
    // Parsed once, outside the timing, and shared by all the fish. Fast leaves at 0.9 of its 0.6
    // s, which is 0.54 s in; the flyspeed condition holds because nothing here changes the default
    // of 1, which is below 2.
    auto controller = engine::AnimatorController::Parse(
        nlohmann::json::parse(R"({"parameters": [{"name": "hited", "type": "trigger"},
                                                 {"name": "flyspeed", "type": "float", "default": 1}],
          "layers": [{"defaultState": "Swim", "states": [
             {"name": "Swim", "length": 1.3, "loop": true, "events": [{"time": 0.5, "function": "Stroke"}]},
             {"name": "Fast", "length": 0.6, "loop": true}],
           "transitions": [{"from": "*", "to": "Fast", "conditions": [{"parameter": "hited", "mode": "if"}]},
                           {"from": "Fast", "to": "Swim", "exitTime": 0.9,
                            "conditions": [{"parameter": "flyspeed", "mode": "less", "value": 2}]}]}]})"),
        "bench");
    const auto count = state.range(0);
    // Borrowed pointers: the components belong to objects in the world, and nothing here destroys
    // them while the loop uses them.
    std::vector<engine::Animator*> animators;
    for (int64_t i = 0; i < count; ++i) {
        auto* a = world.CreateGameObject("fish")->AddComponent<engine::Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    // Picks the group to shoot: frame 13 gives 3, so fish 3, 13, 23 and so on are hit. Each fish
    // is therefore hit once every ten frames, 0.2 s of world time.
    int64_t frame = 0;
    for (auto _ : state) {
        // One fish in ten is shot each frame.
        for (size_t i = static_cast<size_t>(frame % 10); i < animators.size(); i += 10) {
            animators[i]->SetTrigger("hited");
        }
        world.RunFrame(0.02);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithAnimators)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
