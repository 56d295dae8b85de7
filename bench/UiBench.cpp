// The interface's glyph cache: laying out and drawing 2,000 distinct CJK
// characters with a cold cache (every glyph rasterised and packed) and again
// with a warm one.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace {

// Sets both the length of the text and the items counted per iteration, so the reported rate is
// characters per second.
constexpr int kGlyphs = 2000;

// The code points run from U+4E00 to U+55CF without repeats, so no glyph can be reused within one
// text. Each takes three bytes in UTF-8, 6,000 in all.
std::string DistinctCjk() {
    std::u32string cps;
    for (int i = 0; i < kGlyphs; ++i) {
        cps.push_back(static_cast<char32_t>(0x4E00 + i));  // the first 2,000 unified ideographs
    }
    return engine::EncodeUtf8(cps);
}

// A canvas with one wrapped text holding all the characters.
struct Scene {
    // The world owns the UI system, and the font is reached through it; the two pointers below are
    // borrowed and valid only as long as this member.
    engine::World world;
    engine::UiSystem* ui = nullptr;
    engine::Font* font = nullptr;
    Scene() {
        engine::log::SetPrinting(false);
        // Must come before InstantiateDocument, because the document refers to the component types
        // by name.
        engine::RegisterUiTypes(world.registry());
        ui = &world.Service<engine::UiSystem>();
        font = &ui->font();
        engine::Json doc = {{"name", "UICanvas"},
                            {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                            {"children",
                             {{{"name", "text"},
                               {"components",
                                {{{"type", "RectTransform"},
                                  {"anchorMin", {0, 0}},
                                  {"anchorMax", {1, 1}},
                                  {"sizeDelta", {0, 0}}},
                                 {{"type", "Text"},
                                  {"text", DistinctCjk()},
                                  {"fontSize", 24},
                                  {"verticalOverflow", "overflow"}}}}}}}};
        world.InstantiateDocument(doc, nullptr, "bench");
    }
};

// Clearing happens inside the timed loop, so its cost is part of the result. The draw list is kept
// between iterations.
void BM_GlyphCacheFirstDraw(benchmark::State& state) {
    Scene scene;
    engine::UiDrawList list;
    for (auto _ : state) {
        scene.font->ClearCache();
        scene.ui->BuildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    // The counters are read after the loop and describe the last iteration's list and cache.
    state.counters["quads"] = static_cast<double>(list.quads.size());
    state.counters["atlas_pages"] = static_cast<double>(scene.font->pages().size());
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_GlyphCacheFirstDraw)->Unit(benchmark::kMillisecond);

// The first draw is untimed and the cache is not cleared afterwards, so the gap to
// BM_GlyphCacheFirstDraw is the price of a cold cache.
void BM_GlyphCacheRepeatedDraw(benchmark::State& state) {
    Scene scene;
    engine::UiDrawList list;
    scene.ui->BuildDrawList(list);  // warm the cache
    for (auto _ : state) {
        scene.ui->BuildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_GlyphCacheRepeatedDraw)->Unit(benchmark::kMillisecond);

}  // namespace
