#pragma once
// `reefhunt --headless --balance`: the bot plays every stage of a range N
// times from a fresh save of matching progress for each kind of player
// (BalancePolicy) and reports, per stage, the share of runs won, the stars
// stored, the bullets left and the seconds a battle took: one line per stage
//   stage=S runs=N win=W stars=X bullets=B seconds=T
// (each policy's block under a "policy=P" line when several are played), the
// same as balance.csv and a chart, balance.png, in the data folder (every run
// in balance_runs.csv).
//
// The runs go to worker processes (the executable again, with --balance-job
// POLICY:STAGE), at most `jobs` at a time: the game's singletons are one per
// process, so a process plays one stage's runs one after another, each in a
// world and save of its own.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSetup.h"
#include "app/autoplay/StageJudge.h"
#include "app/balance/BalancePolicy.h"

namespace reef::app {

struct Options;
using autoplay::StageEnd;

struct BalanceOptions {
    int runs = 10;
    int firstStage = 1;
    int lastStage = 60;
    // Every policy when empty.
    std::vector<Policy> policies;
    // Worker processes at once.
    int jobs = 6;
    uint32_t seed = 20261222;
    // Unscaled seconds a battle may last before it counts as lost.
    double timeLimitSeconds = 480.0;
};

// "A-B" or a single stage "S", stages from 1; false (nothing changed) for anything else.
bool ParseStageRange(std::string_view text, int& first, int& last);

// One run of one stage.
struct RunResult {
    Policy policy = Policy::Saver;
    int stage = 0;
    int run = 0;
    bool won = false;
    int stars = 0;    // stored by the results panel (0 on a loss)
    int bullets = 0;  // left at the end
    double seconds = 0;
    int score = 0;
    int goal = 0;
    int revives = 0;
    int shots = 0;
    int headShots = 0;
    int hurtless = 0;
    StageEnd end = StageEnd::None;
    int gun = 0;    // the gun the save equipped
    int money = 0;  // coins the save held at the start
};
std::string FormatRun(const RunResult& run);
std::optional<RunResult> ParseRun(std::string_view line);

// The runs of one stage for one policy, summed up.
struct StageSummary {
    Policy policy = Policy::Saver;
    int stage = 0;
    int runs = 0;
    int wins = 0;
    double stars = 0;  // means over the runs
    double bullets = 0;
    double seconds = 0;
    double reward = 0;  // mean score of the won runs: what a win pays before any triple
    double revives = 0;
    double headShare = 0;  // share of shots that struck the head
    int gun = 0;
    int money = 0;
    double winRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
};
StageSummary Summarise(Policy policy, int stage, const std::vector<RunResult>& runs);
// "stage=S runs=N win=W stars=X bullets=B seconds=T".
std::string FormatSummaryLine(const StageSummary& summary);
// The CSV of the summaries, a header and one row each; false (logged) when it cannot be written.
bool WriteBalanceCsv(const std::filesystem::path& file, const std::vector<StageSummary>& summaries);
// Every run as a CSV row (balance_runs.csv), for looking into why a stage is lost.
bool WriteRunsCsv(const std::filesystem::path& file, const std::vector<RunResult>& runs);

// Where the runs are played and what a worker is started with.
struct BalanceSetup {
    // The folders and settings of every run's game; each run has a data folder and seed of its own
    // under `game.dataDir`, where the report is written.
    GameSetup game;
    // The home scene; empty: the startScene setting.
    std::string menuScene;
    // The executable and the command line's arguments after it, for the workers.
    std::filesystem::path executable;
    std::vector<std::string> arguments;
};

class BalanceRunner {
public:
    // The whole report: starts the workers, gathers their runs, prints and writes. 0 when every job ran.
    static int Run(const BalanceOptions& options, const BalanceSetup& setup, std::FILE* out);
    // A worker: plays the runs of one stage for one policy and writes one FormatRun line per run to
    // `resultFile`. 0 when every run was played.
    static int RunJob(const BalanceOptions& options, const BalanceSetup& setup, Policy policy, int stage,
                      const std::filesystem::path& resultFile);
    // "saver:12" -> the policy and the stage of a worker's job.
    static bool ParseJob(std::string_view text, Policy& policy, int& stage);
    // Where a job's results and log go.
    static std::filesystem::path JobFolder(const std::filesystem::path& dataDir);
    static std::string JobName(Policy policy, int stage);
};

// The report as the command line asks for it: the balance options of `options`
// (and a worker's job), every run set up as the options set a game up. `argv`
// is passed on to the workers. The process's exit code; 2 (logged) for balance
// options that cannot be used.
int RunBalance(const Options& options, int argc, char** argv);

}  // namespace reef::app
