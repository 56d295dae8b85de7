#include "engine/render/DynamicResolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/render/Renderer.h"

namespace {

using engine::DynamicResolution;

DynamicResolution::Options Budget20() {
    DynamicResolution::Options o;
    o.floor = 0.5f;
    o.ceiling = 1.0f;
    o.step = 0.05f;
    o.budget = 0.020;
    return o;
}

// The scale after each of `frames` frames of a fixed length, from `start`.
std::vector<float> ScalesAfter(float start, const std::vector<double>& frames) {
    DynamicResolution dyn(Budget20());
    std::vector<float> out;
    float scale = start;
    for (double f : frames) {
        scale = dyn.Update(scale, f);
        out.push_back(scale);
    }
    return out;
}

TEST(DynamicResolution, StepsDownQuicklyUpSlowlyAndStaysInsideItsBounds) {
    struct Case {
        const char* what;
        float start;
        double frame;  // seconds, every frame
        int frames;
        float after;      // the scale at the end
        int firstChange;  // the frame (1-based) of the first change, 0 for none
    } cases[] = {
        {"a little over the budget: one step after eight frames", 0.75f, 0.023, 8, 0.70f, 8},
        {"far over: two steps at once", 0.75f, 0.040, 8, 0.65f, 8},
        {"over for long: down to the floor and no further", 0.75f, 0.100, 200, 0.5f, 8},
        {"inside the band: stays", 0.75f, 0.018, 300, 0.75f, 0},
        {"well under: one step only after forty frames", 0.75f, 0.010, 40, 0.80f, 40},
        {"under for long: up to the ceiling and no further", 0.75f, 0.005, 400, 1.0f, 40},
        {"a start between steps is snapped to one", 0.72f, 0.018, 1, 0.70f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> scales =
            ScalesAfter(c.start, std::vector<double>(static_cast<size_t>(c.frames), c.frame));
        EXPECT_NEAR(scales.back(), c.after, 1e-5f);
        int first = 0;
        const float snapped = std::round((c.start - 0.5f) / 0.05f) * 0.05f + 0.5f;
        for (size_t i = 0; i < scales.size(); ++i) {
            if (std::abs(scales[i] - snapped) > 1e-5f) {
                first = static_cast<int>(i) + 1;
                break;
            }
        }
        EXPECT_EQ(first, c.firstChange);
    }
}

TEST(DynamicResolution, ASingleHitchOrABadReadingMovesNothing) {
    std::vector<double> frames(60, 0.016);
    frames[20] = 0.250;  // a hitch (a load, the machine busy elsewhere)
    frames[30] = 0.0;
    frames[31] = -1.0;
    frames[32] = std::nan("");
    for (float s : ScalesAfter(0.75f, frames)) {
        EXPECT_FLOAT_EQ(s, 0.75f);
    }
}

TEST(DynamicResolution, SettlesOnAScaleThatHoldsTheBudgetWithoutSwinging) {
    // A frame costs a fixed part plus a part per shaded pixel: 30 ms at full size, so the budget
    // holds at 0.75 (18.6 ms) and not at 0.8 (20.6 ms).
    auto cost = [](float scale) { return 0.004 + 0.026 * static_cast<double>(scale) * scale; };
    DynamicResolution dyn(Budget20());
    float scale = 1.0f;
    int changesLate = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        const float next = dyn.Update(scale, cost(scale));
        if (frame > 200 && next != scale) {
            ++changesLate;
        }
        scale = next;
    }
    EXPECT_EQ(changesLate, 0) << "it keeps stepping between two scales";
    EXPECT_LE(cost(scale), 0.020 * DynamicResolution::kOverShare);
    EXPECT_NEAR(scale, 0.75f, 1e-5f) << "the largest scale inside the budget";
}

// The renderer adapts only where frames report their own length, and a setting pins the scale.
TEST(DynamicResolution, TheRendererAdaptsRealTimeFramesUnlessPinned) {
    struct Case {
        const char* what;
        const char* dynamic;  // "render.dynamicScale", or null for no key
        const char* floor;    // "render.sceneScaleFloor", or null for no key
        double frameSeconds;  // what the window loop reports; 0 for stepped frames
        float after;
        const char* warning;
    } cases[] = {
        {"on by default: slow frames shrink the view to the floor", nullptr, nullptr, 0.060, 0.5f, nullptr},
        {"a floor of its own", "true", "0.6", 0.060, 0.6f, nullptr},
        {"pinned", "false", nullptr, 0.060, 0.75f, nullptr},
        {"stepped frames (headless, screenshots) keep the scale", nullptr, nullptr, 0.0, 0.75f, nullptr},
        {"a floor outside 0.25..1 falls back", nullptr, "2", 0.060, 0.5f, "render.sceneScaleFloor 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture capture;
        engine::World world;
        auto& env = world.Service<engine::Environment>();
        env.settings.Set("render.sceneScale", engine::Json::parse("0.75"));
        if (c.dynamic != nullptr)
            env.settings.Set("render.dynamicScale", engine::Json::parse(c.dynamic));
        if (c.floor != nullptr)
            env.settings.Set("render.sceneScaleFloor", engine::Json::parse(c.floor));
        auto& renderer = world.Service<engine::Renderer>();
        engine::FrameData f;
        for (int i = 0; i < 200; ++i) {
            world.RunFrame(0.02);
            world.time().lastFrameWorkSeconds = c.frameSeconds;
            renderer.BuildFrame(f);
        }
        EXPECT_FLOAT_EQ(f.sceneScale, c.after);
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), c.warning != nullptr ? 1 : 0);
        if (c.warning != nullptr) {
            EXPECT_TRUE(capture.Contains(c.warning));
        }
        if (c.after != 0.75f) {
            EXPECT_TRUE(capture.Contains("view scale 0.75 -> 0.65")) << "each step is logged";
        }
    }
}

}  // namespace
