#pragma once
// The balance options of the command line (--balance and what goes with it).

#include <string>

namespace reef::app {

struct BalanceCommand {
    bool balance = false;
    int runs = 10;
    std::string stages = "1-60";
    // Empty: every policy.
    std::string policy;
    // Worker processes at once.
    int jobs = 6;
    // Set in a worker: "policy:stage".
    std::string job;

    // A report or a worker's job was asked for.
    bool requested() const { return balance || !job.empty(); }
};

}  // namespace reef::app
