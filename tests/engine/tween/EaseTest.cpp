/*
 * Checks the easing functions, their names and keyed curves by calling them directly, without a
 * world or frames. The tests over all eases cast integers from 0 up to InOutBack, so they cover
 * the whole enum only while it has no gaps and InOutBack stays last. EvaluateCurve is tested apart
 * from the eases, on a key list that is out of order.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Curve.h"

namespace engine {
namespace {

struct EasePoint {
    Ease ease;
    float position;
    float expected;
};

// Reference values worked out from the textbook curves (back overshoot 1.70158).
constexpr EasePoint kPoints[] = {
    {Ease::Linear, 0.25f, 0.25f},        {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.0996818f},
};

TEST(EaseTest, CurvesMatchReferencePoints) {
    for (const EasePoint& p : kPoints) {
        // Results may leave the range 0 to 1: InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) =
        // -0.0877, so a clamp on the output would fail here.
        EXPECT_NEAR(EaseValue(p.ease, p.position), p.expected, 1e-5f)
            << EaseName(p.ease) << " at " << p.position;
    }
}

TEST(EaseTest, EveryCurveStartsAndEndsExactly) {
    // The exponential curves only approach their ends; a tween must still land on them.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBack); ++i) {
        auto ease = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << EaseName(ease);
        // NaN fails every ordered comparison, so a plain range check could let it through; it has
        // to read as the start.
        EXPECT_EQ(EaseValue(ease, std::nanf("")), 0.0f) << EaseName(ease);
    }
}

TEST(EaseTest, NamesRoundTrip) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBack); ++i) {
        auto ease = static_cast<Ease>(i);
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(ease), parsed)) << EaseName(ease);
        EXPECT_EQ(parsed, ease);
    }
    // A name that does not parse leaves the output alone, so a caller's default survives.
    Ease untouched = Ease::OutBack;
    EXPECT_FALSE(ParseEase("OutBounce", untouched));
    EXPECT_EQ(untouched, Ease::OutBack);
}

TEST(CurveTest, StraightBetweenKeysAndLevelBeyondThem) {
    const std::vector<glm::vec2> keys{{0.0f, 1.0f}, {1.0f, 3.0f}, {0.5f, 9.0f}, {2.0f, 0.0f}};
    struct Point {
        float t;
        float value;
    };
    // The key at 0.5 comes after 1.0 and is passed over.
    for (const Point p :
         {Point{-1.0f, 1.0f}, Point{0.25f, 1.5f}, Point{1.0f, 3.0f}, Point{1.5f, 1.5f}, Point{5.0f, 0.0f}}) {
        // At 0.25 the line from (0, 1) to (1, 3) gives 1 + 0.25 * 2 = 1.5; the passed-over 9 must
        // not pull on it.
        EXPECT_FLOAT_EQ(EvaluateCurve(keys, p.t), p.value) << p.t;
    }
    EXPECT_EQ(EvaluateCurve({}, 0.3f), 0.0f);
}

}  // namespace
}  // namespace engine
