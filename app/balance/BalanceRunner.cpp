/*
 * Measures how a bot fares on the game's stages by playing them repeatedly in worker processes,
 * then turns the runs into printed lines, two CSV files and a chart. The same entry point serves
 * the parent, which queues jobs and gathers results, and a worker, which plays one stage for one
 * policy. Results travel through a text file in the job folder, one line per run, and the worker's
 * exit status tells whether its job is complete. The line format is therefore a contract between
 * both sides, and both must arrive at the same folder and job name.
 */
#include "app/balance/BalanceRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include <spdlog/fmt/fmt.h>

#include "app/HeadlessGame.h"
#include "app/Options.h"
#include "app/balance/BalanceChart.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/platform/QuitSignals.h"
#include "src/GameTypes.h"
#include "src/data/MyData.h"
#include "src/save/SaveData.h"

// POSIX leaves this declaration to the program. Spawn passes it on, so the workers get the
// parent's environment.
extern char** environ;

namespace reef::app {

namespace fs = std::filesystem;

namespace {

// Accepts the text only if all of it is a number: "12" passes, while "", "12x", "+12" and a value
// too large for an int give false. On false, out keeps its value, which lets ParseRun fall back on
// defaults.
bool ParseInt(std::string_view text, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    out = value;
    return true;
}

// The value of "key=value" among space-separated fields, or empty.
std::string_view Field(std::string_view line, std::string_view key) {
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        std::string_view item = line.substr(at, end - at);
        // The "=" must follow the key directly, so a key does not match a longer one that begins
        // with it. The bare word "run" that opens a line is skipped too, and the key "run" finds
        // "run=3".
        if (item.size() > key.size() && item.substr(0, key.size()) == key && item[key.size()] == '=') {
            return item.substr(key.size() + 1);
        }
        at = end + 1;
    }
    return {};
}

// Compares with the names StageEndName writes, so reading follows writing. An unknown or empty
// name becomes None, and so would a new StageEnd value that is not added to this list.
StageEnd ParseEnd(std::string_view name) {
    for (StageEnd e :
         {StageEnd::None, StageEnd::GoalReached, StageEnd::Died, StageEnd::OutOfBullets, StageEnd::TimeUp}) {
        if (name == StageEndName(e)) {
            return e;
        }
    }
    return StageEnd::None;
}

// The seed of one run: the same for every policy, so they meet the same creatures.
uint32_t RunSeed(uint32_t base, int stage, int run) {
    // With a base of 5000, run 3 of stage 12 gets 5000 + 12000 + 3 = 17003. Stages keep separate
    // seeds while run stays below 1000; the unsigned sum wraps on overflow.
    return base + static_cast<uint32_t>(stage) * 1000U + static_cast<uint32_t>(run);
}

struct Job {
    Policy policy;
    int stage;
};

// Starts the executable on one job with its output in the job's log; -1 (logged) when it cannot.
pid_t Spawn(const BalanceSetup& setup, const Job& job, const fs::path& log) {
    // The worker gets the parent's own arguments first, so it works out the same seed, run count
    // and data folder, and then its job in the form ParseJob reads, such as "saver:12".
    std::vector<std::string> args;
    args.push_back(setup.executable.string());
    args.insert(args.end(), setup.arguments.begin(), setup.arguments.end());
    args.push_back("--balance-job");
    args.push_back(fmt::format("{}:{}", PolicyName(job.policy), job.stage));
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete by now; growing it
    // later could move the strings and leave the pointers dangling.
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Has to come after the log is opened: standard error becomes a copy of standard output, which
    // by then is the log.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno, hence strerror(rc) below. It
    // takes argv[0] as a path and does not search PATH.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        engine::log::Error("balance: cannot start {} for {}: {}", setup.executable.string(),
                           BalanceRunner::JobName(job.policy, job.stage), std::strerror(rc));
        return -1;
    }
    return pid;
}

// A missing file gives an empty list, and lines that ParseRun refuses are left out. Run notices
// both, because the count then falls short of the runs asked for.
std::vector<RunResult> ReadResults(const fs::path& file) {
    std::vector<RunResult> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (std::optional<RunResult> r = ParseRun(line)) {
            out.push_back(*r);
        }
    }
    return out;
}

}  // namespace

// "7" gives 7 to 7 and "5-9" gives 5 to 9. The split is at the first dash, so "-3" leaves an empty
// left side and "2-5-7" a right side of "5-7"; ParseInt refuses both.
bool ParseStageRange(std::string_view text, int& first, int& last) {
    const size_t dash = text.find('-');
    int a = 0;
    int b = 0;
    if (dash == std::string_view::npos) {
        if (!ParseInt(text, a)) {
            return false;
        }
        b = a;
    } else if (!ParseInt(text.substr(0, dash), a) || !ParseInt(text.substr(dash + 1), b)) {
        return false;
    }
    if (a < 1 || b < a) {
        return false;
    }
    first = a;
    last = b;
    return true;
}

// The keys must match those ParseRun asks for, and no value may hold a space, since Field splits
// there. Seconds are rounded to two decimals on the way to the parent.
std::string FormatRun(const RunResult& r) {
    return fmt::format(
        "run policy={} stage={} run={} won={} stars={} bullets={} seconds={:.2f} score={} goal={} revives={} "
        "shots={} head={} hurtless={} end={} gun={} money={}",
        PolicyName(r.policy), r.stage, r.run, r.won ? 1 : 0, r.stars, r.bullets, r.seconds, r.score, r.goal,
        r.revives, r.shots, r.headShots, r.hurtless, StageEndName(r.end), r.gun, r.money);
}

// Policy, stage, run, won, stars and bullets are required. The other fields may be missing or
// malformed and then keep the defaults of RunResult, which is why the later ParseInt results are
// ignored.
std::optional<RunResult> ParseRun(std::string_view line) {
    if (line.substr(0, 4) != "run ") {
        return std::nullopt;
    }
    RunResult r;
    std::optional<Policy> policy = ParsePolicy(Field(line, "policy"));
    int won = 0;
    if (!policy || !ParseInt(Field(line, "stage"), r.stage) || !ParseInt(Field(line, "run"), r.run) ||
        !ParseInt(Field(line, "won"), won) || !ParseInt(Field(line, "stars"), r.stars) ||
        !ParseInt(Field(line, "bullets"), r.bullets)) {
        return std::nullopt;
    }
    r.policy = *policy;
    r.won = won != 0;
    // atof needs a terminated string, which a view into the line does not promise, hence the copy.
    const std::string seconds(Field(line, "seconds"));
    r.seconds = std::atof(seconds.c_str());
    ParseInt(Field(line, "score"), r.score);
    ParseInt(Field(line, "goal"), r.goal);
    ParseInt(Field(line, "revives"), r.revives);
    ParseInt(Field(line, "shots"), r.shots);
    ParseInt(Field(line, "head"), r.headShots);
    ParseInt(Field(line, "hurtless"), r.hurtless);
    ParseInt(Field(line, "gun"), r.gun);
    ParseInt(Field(line, "money"), r.money);
    r.end = ParseEnd(Field(line, "end"));
    return r;
}

// Picks out the matching runs itself, so the list may mix policies and stages in any order. Most
// fields gather sums first and become means at the end. With no matching run the figures stay
// zero, and Run still gives that stage a row.
StageSummary Summarise(Policy policy, int stage, const std::vector<RunResult>& runs) {
    StageSummary s;
    s.policy = policy;
    s.stage = stage;
    int shots = 0;
    int heads = 0;
    double reward = 0;
    for (const RunResult& r : runs) {
        if (r.policy != policy || r.stage != stage) {
            continue;
        }
        ++s.runs;
        s.wins += r.won ? 1 : 0;
        s.stars += r.stars;
        s.bullets += r.bullets;
        s.seconds += r.seconds;
        s.revives += r.revives;
        // The reward counts won runs and is later divided by wins, not runs: two wins scoring 300
        // and 500 among four runs give 400.
        reward += r.won ? r.score : 0;
        shots += r.shots;
        heads += r.headShots;
        // The gun and the coins are not averaged; the last matching run in the list decides.
        s.gun = r.gun;
        s.money = r.money;
    }
    if (s.runs > 0) {
        s.stars /= s.runs;
        s.bullets /= s.runs;
        s.seconds /= s.runs;
        s.revives /= s.runs;
    }
    s.reward = s.wins > 0 ? reward / s.wins : 0.0;
    // Shots are pooled over the runs: 5 heads in 10 shots and 3 in 30 give 8 / 40 = 0.2, not 0.3,
    // the mean of the two shares.
    s.headShare = shots > 0 ? static_cast<double>(heads) / shots : 0.0;
    return s;
}

std::string FormatSummaryLine(const StageSummary& s) {
    return fmt::format("stage={} runs={} win={:.2f} stars={:.2f} bullets={:.1f} seconds={:.1f}", s.stage,
                       s.runs, s.winRate(), s.stars, s.bullets, s.seconds);
}

bool WriteRunsCsv(const fs::path& file, const std::vector<RunResult>& runs) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        engine::log::Error("balance: {} cannot be written", file.string());
        return false;
    }
    out << "policy,stage,run,won,stars,bullets,seconds,score,goal,revives,shots,head_shots,hurtless,end,gun,"
           "money\n";
    for (const RunResult& r : runs) {
        out << fmt::format("{},{},{},{},{},{},{:.2f},{},{},{},{},{},{},{},{},{}\n", PolicyName(r.policy),
                           r.stage, r.run, r.won ? 1 : 0, r.stars, r.bullets, r.seconds, r.score, r.goal,
                           r.revives, r.shots, r.headShots, r.hurtless, StageEndName(r.end), r.gun, r.money);
    }
    return static_cast<bool>(out);
}

bool WriteBalanceCsv(const fs::path& file, const std::vector<StageSummary>& summaries) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        engine::log::Error("balance: {} cannot be written", file.string());
        return false;
    }
    out << "policy,stage,runs,win,stars,bullets,seconds,reward,revives,head_share,gun,money\n";
    for (const StageSummary& s : summaries) {
        out << fmt::format("{},{},{},{:.3f},{:.2f},{:.1f},{:.1f},{:.0f},{:.2f},{:.2f},{},{}\n",
                           PolicyName(s.policy), s.stage, s.runs, s.winRate(), s.stars, s.bullets, s.seconds,
                           s.reward, s.revives, s.headShare, s.gun, s.money);
    }
    return static_cast<bool>(out);
}

fs::path BalanceRunner::JobFolder(const fs::path& dataDir) {
    return dataDir / "balance";
}

// The saver on stage 12 gives "saver-12". The result file, the log and the run folders take their
// names from it, so workers side by side do not write over one another.
std::string BalanceRunner::JobName(Policy policy, int stage) {
    return fmt::format("{}-{}", PolicyName(policy), stage);
}

bool BalanceRunner::ParseJob(std::string_view text, Policy& policy, int& stage) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    std::optional<Policy> p = ParsePolicy(text.substr(0, colon));
    int s = 0;
    if (!p || !ParseInt(text.substr(colon + 1), s) || s < 1) {
        return false;
    }
    policy = *p;
    stage = s;
    return true;
}

// Plays the runs in order and stops at the first that is interrupted or cannot load its tables;
// the exit code then tells the parent the job is short. The folder of resultFile must exist
// already, which Run sees to before starting workers.
int BalanceRunner::RunJob(const BalanceOptions& options, const BalanceSetup& setup, Policy policy, int stage,
                          const fs::path& resultFile) {
    std::ofstream out(resultFile, std::ios::trunc);
    if (!out) {
        engine::log::Error("balance: {} cannot be written", resultFile.string());
        return 1;
    }
    int played = 0;
    for (int run = 0; run < options.runs; ++run) {
        const fs::path dir =
            JobFolder(setup.game.dataDir) / fmt::format("{}-run{}", JobName(policy, stage), run);
        std::error_code ec;
        // Clears what an earlier worker may have left under this name, since PrepareSave needs a
        // fresh save.
        fs::remove_all(dir, ec);
        RunResult result;
        result.policy = policy;
        result.stage = stage;
        result.run = run;
        {
            // The game lives in this inner block so that, after a played run, it is gone before
            // its data folder is removed.
            GameSetup runSetup = setup.game;
            runSetup.dataDir = dir;
            runSetup.seed = RunSeed(options.seed, stage, run);
            HeadlessGame game(runSetup);
            if (!MyData::InitMyData().ok()) {
                engine::log::Error("balance: the tables did not load; {} run {} not played",
                                   JobName(policy, stage), run);
                break;
            }
            const Ledger ledger = PrepareSave(game.world(), policy, stage);
            result.gun = ledger.gun;
            // Read between PrepareSave and the battle, so it holds the coins at the start without
            // anything the battle pays.
            result.money = SaveData::Instance().Money();
            engine::log::Info(
                "balance: {} run {}: earned {} coins before the stage, spent {}, watched {} ads; gun {} with "
                "ammunition {}, {} coins left",
                JobName(policy, stage), run, ledger.earned, ledger.spent, ledger.ads, ledger.gun, ledger.ammo,
                result.money);
            const std::string menu =
                !setup.menuScene.empty()
                    ? setup.menuScene
                    : HomeSceneName(game.world().Service<engine::Environment>().settings);
            autoplay::AutoplayRunner runner(game.world(), game.driver(), menu, StyleOf(policy));
            const autoplay::StageReport report = runner.PlayStage(stage, options.timeLimitSeconds);
            if (report.interrupted) {
                // Stopped, not played out: no result of it goes into the report.
                fs::remove_all(dir, ec);
                break;
            }
            result.won = report.won;
            result.stars = report.won ? report.stars : 0;
            result.bullets = report.bullets;
            result.seconds = report.seconds;
            result.score = report.score;
            result.goal = report.goal;
            result.revives = report.revives;
            result.shots = report.bot.shots;
            result.headShots = report.bot.headShots;
            result.hurtless = report.bot.hurtless;
            result.end = report.won ? StageEnd::GoalReached : report.end;
        }
        fs::remove_all(dir, ec);
        out << FormatRun(result) << '\n';
        // Flushed after each run, so finished runs still reach the parent if a later one brings
        // the process down.
        out.flush();
        ++played;
    }
    return played == options.runs ? 0 : 1;
}

// Fills the free worker places from the queue, waits for one worker to end, takes in its runs and
// repeats until queue and workers are both used up. Runs that a failed job did finish still enter
// the report, but the result is then 1.
int BalanceRunner::Run(const BalanceOptions& options, const BalanceSetup& setup, std::FILE* out) {
    const std::vector<Policy> policies = options.policies.empty() ? AllPolicies() : options.policies;
    const fs::path folder = JobFolder(setup.game.dataDir);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        engine::log::Error("balance: cannot create {}: {}", folder.string(), ec.message());
        return 1;
    }
    // Later stages take longer: they go first, so the last workers do not finish alone.
    std::vector<Job> queue;
    for (int stage = options.lastStage; stage >= options.firstStage; --stage) {
        for (Policy p : policies) {
            queue.push_back({p, stage});
        }
    }
    const size_t total = queue.size();
    // Jobs are taken from the back, so reversing puts the last stage first and keeps the policies
    // in their order. Stages 1 to 2 with starter and saver are started as starter-2, saver-2,
    // starter-1, saver-1.
    std::reverse(queue.begin(), queue.end());
    std::map<pid_t, Job> running;
    std::vector<RunResult> results;
    int failed = 0;
    size_t done = 0;
    // At least one place: with none, no worker would start and the loop would leave with the queue
    // still full.
    const int jobs = std::max(1, options.jobs);
    bool stopping = false;
    while (!queue.empty() || !running.empty()) {
        while (!queue.empty() && static_cast<int>(running.size()) < jobs) {
            const Job job = queue.back();
            queue.pop_back();
            const std::string name = JobName(job.policy, job.stage);
            // An old result file has to go first; if this worker died before opening its own, the
            // old runs would be taken for new ones.
            fs::remove(folder / (name + ".txt"), ec);
            const pid_t pid = Spawn(setup, job, folder / (name + ".log"));
            if (pid < 0) {
                ++failed;
                ++done;
                continue;
            }
            running.emplace(pid, job);
        }
        // Happens when the last jobs in the queue failed to start; there is no worker to wait for.
        if (running.empty()) {
            break;
        }
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        // A signal can break off the wait with EINTR. If it asks to quit, the workers are told
        // once, guarded by stopping, and the loop goes on collecting them until none is left.
        // Otherwise the wait is simply repeated.
        if (pid < 0 && errno == EINTR) {
            if (engine::QuitSignal() != 0 && !stopping) {
                stopping = true;
                // Asked to stop: no more jobs; the running ones are asked too, and waited for.
                engine::log::Warning("balance: stopped by a signal; ending the {} running jobs",
                                     running.size());
                queue.clear();
                for (const auto& [worker, job] : running) {
                    ::kill(worker, SIGTERM);
                }
            }
            continue;
        }
        if (pid < 0) {
            engine::log::Error("balance: waiting for the workers failed: {}", std::strerror(errno));
            return 1;
        }
        auto it = running.find(pid);
        // waitpid(-1) reports any child of the process, so one that is not a known worker is
        // passed over.
        if (it == running.end()) {
            continue;
        }
        const Job job = it->second;
        running.erase(it);
        ++done;
        const std::string name = JobName(job.policy, job.stage);
        std::vector<RunResult> got = ReadResults(folder / (name + ".txt"));
        // A job is complete when its worker exited by itself with code 0 and left one readable
        // line per run. The log is kept only for a job that fails this test.
        const bool exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!exitedWell || static_cast<int>(got.size()) != options.runs) {
            ++failed;
            engine::log::Error("balance: {} ended with status {} after {} of {} runs; see {}", name, status,
                               got.size(), options.runs, (folder / (name + ".log")).string());
        } else {
            fs::remove(folder / (name + ".log"), ec);
        }
        results.insert(results.end(), got.begin(), got.end());
        fs::remove(folder / (name + ".txt"), ec);
        engine::log::Info("balance: {} of {} jobs done ({})", done, total, name);
    }

    if (engine::QuitSignal() != 0) {
        // Part of the stages only: a report of them would read as the whole.
        engine::log::Warning("balance: stopped before the end; no report is written");
        return 1;
    }
    std::vector<StageSummary> summaries;
    for (Policy p : policies) {
        if (policies.size() > 1 && out != nullptr) {
            std::fprintf(out, "policy=%s\n", PolicyName(p));
        }
        for (int stage = options.firstStage; stage <= options.lastStage; ++stage) {
            summaries.push_back(Summarise(p, stage, results));
            if (out != nullptr) {
                std::fprintf(out, "%s\n", FormatSummaryLine(summaries.back()).c_str());
            }
        }
    }
    if (out != nullptr) {
        std::fflush(out);
    }
    // Runs arrive in the order the workers finish, which can differ each time; sorting gives the
    // CSV a fixed order.
    std::sort(results.begin(), results.end(), [](const RunResult& a, const RunResult& b) {
        return std::tie(a.policy, a.stage, a.run) < std::tie(b.policy, b.stage, b.run);
    });
    bool written = WriteBalanceCsv(setup.game.dataDir / "balance.csv", summaries);
    // The call stands before the && so that this file is attempted even when the one before it
    // failed.
    written = WriteRunsCsv(setup.game.dataDir / "balance_runs.csv", results) && written;
    written = DrawBalanceChart(setup.game.dataDir / "balance.png", summaries) && written;
    // Logs of failed jobs keep the folder in place.
    if (fs::is_empty(folder, ec)) {
        fs::remove(folder, ec);
    }
    return failed == 0 && written ? 0 : 1;
}

// Parent and worker check the same options; a job on the command line decides which of the two
// this process is. A worker takes its policy and stage from the job and makes no use of the stage
// range or the --policy choice.
int RunBalance(const Options& opts, int argc, char** argv) {
    const BalanceCommand& command = opts.balance;
    BalanceOptions options;
    options.seed = opts.seed;
    options.runs = command.runs;
    options.jobs = command.jobs;
    if (command.runs < 1) {
        engine::log::Error("--runs {}: a stage needs at least one run", command.runs);
        return 2;
    }
    if (!ParseStageRange(command.stages, options.firstStage, options.lastStage)) {
        engine::log::Error("--stages \"{}\": give a stage or a range A-B of stages from 1", command.stages);
        return 2;
    }
    if (!command.policy.empty()) {
        std::optional<Policy> policy = ParsePolicy(command.policy);
        if (!policy) {
            engine::log::Error("--policy \"{}\": one of starter, saver, ads", command.policy);
            return 2;
        }
        options.policies.push_back(*policy);
    }
    BalanceSetup setup;
    setup.game = opts.Setup();
    setup.menuScene = opts.scene;
    std::error_code ec;
    // On Linux this link gives the full path of the running executable, which also works when the
    // program was found through PATH. argv[0] is the fallback.
    setup.executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        setup.executable = argv[0];
    }
    setup.arguments.assign(argv + 1, argv + argc);
    if (!command.job.empty()) {
        Policy policy = Policy::Saver;
        int stage = 0;
        if (!BalanceRunner::ParseJob(command.job, policy, stage)) {
            engine::log::Error("--balance-job \"{}\": expected policy:stage", command.job);
            return 2;
        }
        return BalanceRunner::RunJob(
            options, setup, policy, stage,
            BalanceRunner::JobFolder(setup.game.dataDir) / (BalanceRunner::JobName(policy, stage) + ".txt"));
    }
    fs::create_directories(setup.game.dataDir, ec);
    return BalanceRunner::Run(options, setup, stdout);
}

}  // namespace reef::app
