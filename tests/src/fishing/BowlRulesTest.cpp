// The fish bowl's rules: what its levels give, what fish earn, how the
// waiting income grows.

#include "src/fishing/BowlRules.h"

#include <gtest/gtest.h>

namespace reef::test {
namespace {

// Per level, capacity grows by 2 from 5, efficiency by 10 from 100 and the cap by 1000 from 1000.
// The next upgrade costs 1000 times the current level, so level 7 gives 19, 170, 8000 and 7000.
TEST(BowlRules, LevelsGiveCapacityEfficiencyCapAndTheirNextPrice) {
    struct Case {
        int level;
        int capacity, efficiency, cap, price;
    } cases[] = {
        // A new save: every first upgrade is free.
        {0, 5, 100, 1000, 0},
        {1, 7, 110, 2000, 1000},
        {7, 19, 170, 8000, 7000},
        {BowlRules::kMaxLevel, 65, 400, 31000, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(BowlRules::Capacity(c.level), c.capacity);
        EXPECT_EQ(BowlRules::Efficiency(c.level), c.efficiency);
        EXPECT_EQ(BowlRules::Cap(c.level), c.cap);
        EXPECT_EQ(BowlRules::UpgradeCost(c.level), c.price);
    }
}

// The fish count with 0.7 times efficiency over 100: at 150 the factor is 1.05, at 400 it is 2.8.
// The thousand is not scaled, so an empty bowl still earns it.
TEST(BowlRules, HourlyIncomeIsTheFishScaledByEfficiencyOnTopOfAThousand) {
    struct Case {
        const char* what;
        double sumOfBaseIncomes;
        int efficiency;
        double hourly;
    } cases[] = {
        {"an empty bowl", 0, 100, 1000},
        {"one clownfish (value 10: 22 an hour)", BowlRules::BaseIncome(10), 100, 1000 + 22 * 0.7},
        {"the same at level 5 efficiency", BowlRules::BaseIncome(10), 150, 1000 + 22 * 1.05},
        {"a great white and a clownfish", BowlRules::BaseIncome(220) + BowlRules::BaseIncome(10), 400,
         1000 + (64 + 22) * 2.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(BowlRules::HourlyIncome(c.sumOfBaseIncomes, c.efficiency), c.hourly, 1e-9);
    }
    // The sell screen's figure per species follows its own rule.
    EXPECT_NEAR(BowlRules::SpeciesIncome(BowlRules::BaseIncome(10), 2), 22 * 1.1, 1e-9);
}

// The result is waiting plus hourly times hours, held between 0 and the cap. Nine hours on top of
// 200 would be 9200 and stop at 1000; two hours back from 300 would be -1700 and stop at 0.
TEST(BowlRules, WaitingIncomeGrowsUpToTheCapAndNeverBelowNothing) {
    struct Case {
        const char* what;
        double waiting, hourly, hours, cap;
        double after;
    } cases[] = {
        {"half an hour", 0, 1000, 0.5, 1000, 500},
        {"a long night is capped", 200, 1000, 9, 1000, 1000},
        {"at the cap already", 1000, 1000, 0.01, 1000, 1000},
        {"a clock set back lowers it", 600, 1000, -0.25, 1000, 350},
        {"a clock set far back leaves nothing", 300, 1000, -2, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(BowlRules::Accrue(c.waiting, c.hourly, c.hours, c.cap), c.after, 1e-9);
    }
    // The shell opens at half the cap, with the half itself included.
    EXPECT_FALSE(BowlRules::ShellOpen(499.9, 1000));
    EXPECT_TRUE(BowlRules::ShellOpen(500, 1000));
}

}  // namespace
}  // namespace reef::test
