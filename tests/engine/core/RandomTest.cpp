/*
 * Draws from seeded generators to check the limits of both kinds of range and that equal seeds
 * give equal sequences.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

using namespace engine;

namespace {

TEST(RandomTest, IntegerRangesExcludeTheMaximumFloatRangesIncludeIt) {
    Random r(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawMin |= v == 3;
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // With only three possible values, 2000 draws that miss the minimum would point to a wrong
    // lower limit.
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
    a.InitState(1);
    b.InitState(1);
    EXPECT_FLOAT_EQ(a.value(), b.value());
}

}  // namespace
