// The cost of a battle-like frame (the sea scene, 15 creatures, the gun and
// 40 interface widgets, each a panel with a line of text) against a frame that
// only clears, at 1280x720 with the GL backend (SDL_VIDEODRIVER=offscreen when
// no display is named). The target is a battle frame under 5x a clear-only one.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/RenderTiming.h"
#include "engine/render/MeshRenderer.h"

namespace {

using reef_bench::RenderRig;

void SetUpBattle(RenderRig& rig) {
    rig.world.scenes().LoadSceneNow("RenderFixture");
    // The fixture has eleven creatures; a battle has fifteen.
    int creatures = static_cast<int>(rig.world.FindGameObjectsWithTag("Bird").size());
    engine::GameObject* fish = rig.world.Find("BlueTang");
    for (int i = creatures; i < 15 && fish != nullptr; ++i) {
        engine::GameObject* copy = rig.world.Instantiate(fish);
        copy->transform()->SetPosition({-4.0f + 2.5f * static_cast<float>(i - creatures), 4.5f, 9.0f});
    }
    engine::UiDrawList& ui = rig.renderer->uiDrawList();
    auto makeImage = [](int size, uint8_t value) {
        engine::UiImage img;
        img.id = engine::NextUiImageId();
        img.width = img.height = size;
        img.rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, value);
        img.version = 1;
        return img;
    };
    static engine::UiImage panel = makeImage(64, 200);
    static engine::UiImage glyphs = makeImage(512, 255);  // stands in for a glyph atlas page
    // `cell` >= 0: a glyph, which samples its own cell of the page at one texel a pixel.
    auto quad = [&](float x, float y, float w, float h, const engine::UiImage* image, int cell = -1) {
        engine::UiQuad q;
        q.corners[0] = {x, y};
        q.corners[1] = {x + w, y};
        q.corners[2] = {x + w, y + h};
        q.corners[3] = {x, y + h};
        q.color = {1, 1, 1, 0.8f};
        q.image = image;
        if (cell >= 0) {
            const float u0 = static_cast<float>(cell % 32) * 16.0f / 512.0f;
            const float v0 = static_cast<float>(cell / 32) * 16.0f / 512.0f;
            const float du = w / 512.0f;
            const float dv = h / 512.0f;
            q.uv[0] = {u0, v0 + dv};
            q.uv[1] = {u0 + du, v0 + dv};
            q.uv[2] = {u0 + du, v0};
            q.uv[3] = {u0, v0};
        }
        ui.quads.push_back(q);
    };
    // Each widget: its panel, then eight glyphs of its label, as the interface module emits them.
    for (int i = 0; i < 40; ++i) {
        float x = static_cast<float>(i % 10) * 120 + 20;
        float y = static_cast<float>(i / 10) * 60 + 20;
        quad(x, y, 100, 40, i % 2 == 0 ? &panel : nullptr);
        for (int g = 0; g < 8; ++g)
            quad(x + 6 + static_cast<float>(g) * 11, y + 12, 10, 16, &glyphs, i * 8 + g);
    }
}

void BM_ClearOnlyFrame(benchmark::State& state) {
    RenderRig rig;
    if (!rig.ok) {
        state.SkipWithError("no GL 3.3 context (install Mesa EGL, or set SDL_VIDEODRIVER)");
        return;
    }
    rig.SetUpClearOnly();
    rig.Frame();
    for (auto _ : state)
        rig.Frame();
}
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond);

// state.range(0): the 3D view's share of the screen in percent; 0 keeps the renderer's default.
void BM_RenderBattleFrame(benchmark::State& state) {
    RenderRig clearRig;
    RenderRig rig;
    if (!clearRig.ok || !rig.ok) {
        state.SkipWithError("no GL 3.3 context (install Mesa EGL, or set SDL_VIDEODRIVER)");
        return;
    }
    clearRig.SetUpClearOnly();
    SetUpBattle(rig);
    if (state.range(0) > 0)
        rig.renderer->SetSceneScale(static_cast<float>(state.range(0)) / 100.0f);
    for (int i = 0; i < 10; ++i) {  // uploads, warm up
        clearRig.Frame();
        rig.Frame();
    }
    // REEF_BENCH_SCREENSHOT=file.png keeps a picture of the measured frame, to check that a change
    // that makes it cheaper leaves its looks alone.
    if (const char* shot = std::getenv("REEF_BENCH_SCREENSHOT"); shot != nullptr && state.range(0) == 0)
        rig.renderer->SaveScreenshot(shot);
    reef_bench::CompareWithClearFrames(
        state, clearRig, [&] { rig.Frame(); }, *rig.renderer, [&] { rig.window->MakeCurrent(); });
}
BENCHMARK(BM_RenderBattleFrame)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
// The same frame with the 3D view at full, three-quarter and half size, for comparison.
BENCHMARK(BM_RenderBattleFrame)->Arg(100)->Arg(75)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
