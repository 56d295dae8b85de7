#pragma once
// The fish bowl's rules, from its three levels (capacity L1, output
// efficiency L2, income cap L3): what each level gives, what the next one
// costs, what the fish in it earn an hour and how the waiting income grows.
// Plain numbers, so the bowl's screen, the sell screen and the game manager
// share one set of formulas.

namespace reef {

struct BowlRules {
    // The highest level of each of the three upgrades.
    static constexpr int kMaxLevel = 30;
    // Upgrading from level L costs L × kLevelMoney: the first upgrade is free.
    static constexpr int kLevelMoney = 1000;
    // What the bowl earns an hour before any fish: an empty bowl still earns it.
    static constexpr double kBaseHourly = 1000;
    // The shell opens once the waiting income reaches this share of the cap.
    static constexpr double kShellOpensAt = 0.5;

    // Fish the bowl holds.
    static int Capacity(int level1) { return level1 * 2 + 5; }
    // Output efficiency in percent (what the screen shows).
    static int Efficiency(int level2) { return level2 * 10 + 100; }
    // The most income that can wait to be collected.
    static int Cap(int level3) { return level3 * 1000 + 1000; }
    static int UpgradeCost(int level) { return level * kLevelMoney; }

    // One fish's base income an hour, from its species' value.
    static double BaseIncome(int speciesMoney) { return speciesMoney * 0.2 + 20; }
    // The figure the sell screen shows per species.
    static double SpeciesIncome(double baseIncome, int level2) { return baseIncome * (level2 * 0.05 + 1); }
    // The bowl's income an hour from the sum of its fish's base incomes.
    static double HourlyIncome(double sumOfBaseIncomes, int efficiency) {
        return sumOfBaseIncomes * (efficiency * 0.007) + kBaseHourly;
    }
    // The waiting income after `hours` more at `hourly`: capped at `cap`, and
    // never below nothing, however far back the clock was set.
    static double Accrue(double waiting, double hourly, double hours, double cap);
    static bool ShellOpen(double waiting, double cap) { return waiting >= cap * kShellOpensAt; }
};

}  // namespace reef
