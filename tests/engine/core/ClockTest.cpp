/*
 * Covers DateTime's reading and writing of ISO 8601 text, and FakeClock, whose time changes only
 * when a test advances it. The UTC offset survives a round trip, yet comparison goes by the
 * instant.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"

using namespace engine;

namespace {

TEST(ClockTest, Iso8601RoundTripsWithOffsetsAndYearOne) {
    const char* texts[] = {"2026-12-22T23:40:49+01:00", "0001-01-01T00:00:00+00:00",
                           "2024-02-29T12:00:00-05:30", "1999-12-31T23:59:59+14:00"};
    for (const char* text : texts) {
        DateTime dt;
        ASSERT_TRUE(DateTime::FromIso8601(text, dt)) << text;
        EXPECT_EQ(dt.ToIso8601(), text);
    }
    EXPECT_EQ(DateTime::MinValue().ToIso8601(), "0001-01-01T00:00:00+00:00");
}

TEST(ClockTest, ParsesFractionsAndZuluAndRejectsGarbage) {
    DateTime a, b;
    ASSERT_TRUE(DateTime::FromIso8601("2026-01-01T10:00:00.1234567+02:00", a));
    ASSERT_TRUE(DateTime::FromIso8601("2026-01-01T08:00:00Z", b));
    // 10:00 at +02:00 is 08:00 UTC, and the fraction of a second is dropped in parsing, so the
    // difference is exactly 0.
    EXPECT_EQ(a, b);  // the same instant
    EXPECT_DOUBLE_EQ(a.SecondsSince(b), 0.0);
    // Calendar limits count too: 2026 is no leap year, and February 30 never exists.
    for (const char* bad : {"", "yesterday", "2026-13-01T00:00:00Z", "2026-02-30T00:00:00Z",
                            "2026-01-01T00:00:00+0", "2026-01-01T00:00:00Zjunk"}) {
        DateTime out;
        EXPECT_FALSE(DateTime::FromIso8601(bad, out)) << bad;
    }
}

TEST(ClockTest, FakeClockStandsStillUntilMoved) {
    DateTime start;
    ASSERT_TRUE(DateTime::FromIso8601("2026-06-01T00:00:00+08:00", start));
    FakeClock clock(start);
    EXPECT_EQ(clock.Now(), start);
    clock.AdvanceSeconds(90);
    EXPECT_DOUBLE_EQ(clock.Now().SecondsSince(start), 90.0);
}

}  // namespace
