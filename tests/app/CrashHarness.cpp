// Crash injection: runs the game as a child that plays stages headless and
// kills it with SIGKILL at random moments, over and over on one data folder,
// as an unlucky player's machine would. After every kill the save must be a
// whole record (the one before the last write or the one after it), keep
// every stage the child reported won, never go back, and keep the event
// log's play periods as they were. Prints one line of figures; exits non-zero
// on the first record that breaks a rule.
//
//   reef_crash_harness --game build/test/app/reefhunt --kills 1000 [--seed 1] [--max-seconds 3600]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "src/save/SaveCodec.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Filled by main and copied into Harness. `kills` counts only children the harness killed itself,
// and whichever of `kills` and `maxSeconds` is reached first ends the run. `data` is deleted at
// the start and at the end, so it must name a folder that holds nothing else.
struct Options {
    std::string game;
    int kills = 20;
    unsigned seed = 1;
    double maxSeconds = 600;
    fs::path data;
};

// Check stops at the first broken rule, so progressLost, periodsLost, tornRecords and
// filesSetAside add up to one at most. stagesWon counts reports, so a stage won in two runs adds
// two, while wonStages_ holds it once. leftoverTemporaries fails nothing.
struct Figures {
    int kills = 0;
    int recordsChecked = 0;
    int killedRightAfterAStage = 0;
    int stagesWon = 0;
    int progressLost = 0;
    int periodsLost = 0;
    int tornRecords = 0;
    int filesSetAside = 0;
    int leftoverTemporaries = 0;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Writes `text` as the save the way the game does: a new file renamed over the old one.
void WriteSave(const fs::path& file, const std::string& text) {
    fs::path temporary = file;
    // The name becomes Save.harness, which Check's folder scan takes neither for Save.bad- nor for
    // Save.tmp.
    temporary += ".harness";
    {
        // The inner braces close the stream, and so flush it, before the rename; otherwise the
        // save's name could stand for a partial record.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
    }
    fs::rename(temporary, file);
}

struct Child {
    pid_t pid = -1;
    int out = -1;
};

// Runs the game in a forked child with its standard output in a pipe and its standard error
// dropped. The parent closes its copy of the write end, or the pipe would never reach end of file,
// and makes the read end non-blocking. The caller must close `out` and reap `pid`.
Child Start(const Options& opt, int firstStage, unsigned seed) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        const std::string data = opt.data.string();
        const std::string stage = std::to_string(firstStage);
        const std::string seedText = std::to_string(seed);
        ::execl(opt.game.c_str(), opt.game.c_str(), "--headless", "--autoplay", "40", "--stage",
                stage.c_str(), "--seed", seedText.c_str(), "--data-dir", data.c_str(),
                static_cast<char*>(nullptr));
        // Reached only if execl failed. _Exit skips the exit handlers and stdio buffers copied
        // from the parent.
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    return {pid, pipeFds[0]};
}

// Stage lines the child printed: "stage=7 stars=3 ... result=win".
struct StageLine {
    int stage = 0;
    bool won = false;
};

std::optional<StageLine> ParseStageLine(const std::string& line) {
    // Built once and matched against the whole line: "stage=7 stars=3 score=1200 goal=1000
    // bullets=4 result=win" gives {7, true}. If the game's wording changes, this must follow, or
    // no stage counts as won and Check demands less of the save.
    static const std::regex pattern(
        R"(^stage=(\d+) stars=\d+ score=-?\d+ goal=-?\d+ bullets=-?\d+ result=(win|lose)$)");
    std::smatch m;
    if (!std::regex_match(line, m, pattern)) {
        return std::nullopt;
    }
    return StageLine{std::stoi(m[1]), m[2] == "win"};
}

struct Period {
    int start = 0;
    int end = 0;
};

std::vector<Period> PeriodsOf(const reef::SaveData& record) {
    std::vector<Period> periods;
    for (const reef::TimeLogPeriod& p : record.OnlineTimeLog.time_log_list) {
        // Find gives null for an absent key, and -1 takes its place, so a period that loses its
        // start or end no longer agrees with the remembered one.
        const int* start = p.Find("start");
        const int* end = p.Find("end");
        periods.push_back({start ? *start : -1, end ? *end : -1});
    }
    return periods;
}

bool Fail(const std::string& what) {
    std::fprintf(stderr, "crash harness: %s\n", what.c_str());
    return false;
}

// Run repeats OneKill, which starts a child, collects the stages it reports won, ends it and calls
// Check. Check compares the save with wonStages_, periods_ and completeLevel_, makes the new
// record the baseline and rewrites the save for the next child. The child must be reaped before
// Check, since both write the same file.
class Harness {
public:
    explicit Harness(Options opt) : opt_(std::move(opt)), rng_(opt_.seed) {}

    bool Run() {
        fs::remove_all(opt_.data);
        fs::create_directories(opt_.data);
        // Looked at only between runs, so a child already started still gets its full run and its
        // check.
        const auto deadline = Clock::now() + std::chrono::duration<double>(opt_.maxSeconds);
        bool ok = true;
        while (ok && figures_.kills < opt_.kills && Clock::now() < deadline) {
            ok = OneKill();
        }
        std::printf(
            "crash kills=%d records_checked=%d killed_after_a_stage=%d stages_won=%d complete_level=%d "
            "progress_lost=%d periods_lost=%d torn_records=%d files_set_aside=%d leftover_temporaries=%d\n",
            figures_.kills, figures_.recordsChecked, figures_.killedRightAfterAStage, figures_.stagesWon,
            completeLevel_, figures_.progressLost, figures_.periodsLost, figures_.tornRecords,
            figures_.filesSetAside, figures_.leftoverTemporaries);
        std::fflush(stdout);
        return ok && figures_.progressLost == 0 && figures_.periodsLost == 0 && figures_.tornRecords == 0 &&
               figures_.filesSetAside == 0;
    }

private:
    bool OneKill() {
        // The child begins after the last completed level: with completeLevel_ at 4 it is told to
        // start at stage 5.
        Child child = Start(opt_, completeLevel_ + 1, rng_());
        // Most kills land anywhere in the run; some just after a stage was reported won,
        // the moment its results are being written.
        std::uniform_real_distribution<double> anywhere(0.02, 2.5);
        const bool afterAStage = std::uniform_int_distribution<int>(0, 9)(rng_) < 3;
        // Three draws in ten wait for a win, and for those 30 seconds is only a limit, replaced
        // when a win is read. The others die 0.02 to 2.5 seconds after the start.
        auto killAt = Clock::now() + std::chrono::duration<double>(afterAStage ? 30.0 : anywhere(rng_));
        std::string pending;
        bool exited = false;
        while (Clock::now() < killAt) {
            pollfd p{child.out, POLLIN, 0};
            // Time may run out between the loop's test and this line, so the wait is held at zero
            // or more: a negative timeout would make poll wait without end.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now());
            ::poll(&p, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
            char buffer[4096];
            // The poll may have timed out with nothing to read; the non-blocking pipe then gives
            // -1 and the loop goes back to the clock.
            ssize_t n = ::read(child.out, buffer, sizeof buffer);
            if (n == 0) {
                exited = true;
                break;
            }
            if (n < 0) {
                continue;
            }
            pending.append(buffer, static_cast<size_t>(n));
            // A read can end in the middle of a line, so only text up to a newline is taken and
            // the rest waits in `pending`.
            for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                if (std::optional<StageLine> stage = ParseStageLine(line); stage && stage->won) {
                    wonStages_.insert(stage->stage);
                    ++figures_.stagesWon;
                    if (afterAStage) {
                        killAt = Clock::now() +
                                 std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(rng_));
                    }
                }
            }
        }
        // Win lines still in the pipe at the kill are not read, so the save may be ahead of
        // wonStages_; Check therefore asks for at least those stages, not exactly those.
        if (!exited) {
            ::kill(child.pid, SIGKILL);
            ++figures_.kills;
            if (afterAStage) {
                ++figures_.killedRightAfterAStage;
            }
        }
        ::close(child.out);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        // A game that exits with 0 before its kill is no failure: its save is checked too, but no
        // kill is counted. The message shows the raw wait status, so exit code 127 appears as
        // 32512.
        if (exited && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            return Fail("the game ended by itself with status " + std::to_string(status));
        }
        return Check();
    }

    bool Check() {
        const fs::path file = opt_.data / "Data" / "Save";
        // Killed before the game made its data folder, there is nothing to look through.
        std::error_code noFolder;
        for (const auto& entry : fs::directory_iterator(file.parent_path(), noFolder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("Save.bad-")) {
                ++figures_.filesSetAside;
                return Fail("the game set a save aside as unusable: " + name);
            }
            if (name == "Save.tmp") {
                // A write that died: harmless, the next one removes it.
                ++figures_.leftoverTemporaries;
            }
        }
        if (!fs::exists(file)) {
            // After one good check the harness has written a save back itself, so a missing file
            // is a loss even if no stage has been won yet.
            if (completeLevel_ > 0 || checkedOnce_) {
                ++figures_.progressLost;
                return Fail("the save file is gone");
            }
            return true;  // killed before the very first write
        }
        const std::string text = ReadText(file);
        reef::SaveReadResult read = reef::SaveCodec::FromText(text, file.string());
        ++figures_.recordsChecked;
        // The key is looked for in the raw text, so a record that decodes but was stored without
        // its event log also counts as torn.
        if (!read.record || read.lossy || text.find("OnlineTimeLog") == std::string::npos) {
            ++figures_.tornRecords;
            return Fail("the save is not a whole record: " +
                        (read.record ? std::string("it needed repairs") : read.error));
        }
        checkedOnce_ = true;
        reef::SaveData& record = *read.record;
        const int complete = record.CompleteLevel;
        const int mustHave = wonStages_.empty() ? 0 : *wonStages_.rbegin();
        // There are two floors, the highest stage reported won and the level last checked. With
        // stage 5 reported and 4 saved before, 5 passes and 4 fails.
        if (complete < mustHave || complete < completeLevel_) {
            ++figures_.progressLost;
            return Fail("CompleteLevel is " + std::to_string(complete) + " after stage " +
                        std::to_string(mustHave) + " was reported won (it was " +
                        std::to_string(completeLevel_) + ")");
        }
        std::set<int> starred(record.list_LevelStarCount_levelid.begin(),
                              record.list_LevelStarCount_levelid.end());
        // CompleteLevel alone would not show a gap: with stages 1 to 3 won, a level of 3 passes
        // above even if stage 2 has lost its entry.
        for (int stage : wonStages_) {
            if (starred.count(stage) == 0) {
                ++figures_.progressLost;
                return Fail("stage " + std::to_string(stage) +
                            " was reported won but has no stars in the save");
            }
        }
        // The periods of earlier runs stay as they were; the last may only have grown.
        const std::vector<Period> periods = PeriodsOf(record);
        if (periods.size() < periods_.size()) {
            ++figures_.periodsLost;
            return Fail("play periods went from " + std::to_string(periods_.size()) + " to " +
                        std::to_string(periods.size()));
        }
        for (size_t i = 0; i < periods_.size(); ++i) {
            // With 100-150 and 200-220 remembered, 200-260 passes as the second period, but
            // 100-160 fails as the first. The size test above keeps periods[i] in range.
            const bool last = i + 1 == periods_.size();
            const bool same = periods[i].start == periods_[i].start &&
                              (last ? periods[i].end >= periods_[i].end : periods[i].end == periods_[i].end);
            if (!same) {
                ++figures_.periodsLost;
                return Fail("play period " + std::to_string(i) + " changed");
            }
        }
        periods_ = periods;
        completeLevel_ = complete;
        // The player comes back the next day: stamina refilled, so every run can play.
        nlohmann::json doc = nlohmann::json::parse(text);
        // Editing the parsed text instead of the decoded record keeps keys the harness knows
        // nothing about.
        doc["strength"] = 20;
        doc["lastgetstrength"] = "2099-01-01T00:00:00+00:00";
        if (periods_.empty()) {
            // A play period from an earlier run, open when it stopped: each run then keeps it and plays
            // in one of its own, so every kill has periods to lose.
            const int now = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                                 std::chrono::system_clock::now().time_since_epoch())
                                                 .count());
            doc["OnlineTimeLog"]["time_log_list"] =
                nlohmann::json::array({{{"start", now - 100}, {"end", now - 50}}});
            doc["OnlineTimeLog"]["online_time_log_index"] = 0;
            doc["OnlineTimeLog"]["OnlineTimeLogSendTime"] = now;
            // Remembered as well as written, so the next Check already demands this period.
            periods_ = {{now - 100, now - 50}};
        }
        WriteSave(file, doc.dump());
        return true;
    }

    Options opt_;
    // Members are initialised in declaration order and rng_ is seeded from opt_.seed, so opt_ must
    // stay above it.
    std::mt19937 rng_;
    Figures figures_;
    std::set<int> wonStages_;
    std::vector<Period> periods_;
    int completeLevel_ = 0;
    bool checkedOnce_ = false;
};

}  // namespace

// Exits with 0 when every rule held, 1 when the run failed, and 2 for an unknown option, a missing
// --game or a failed pipe. Running out of time before the wanted number of kills is not a failure.
int main(int argc, char** argv) {
    Options opt;
    opt.data = fs::temp_directory_path() / ("reef_crash_" + std::to_string(::getpid()));
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--game") {
            opt.game = value;
        } else if (key == "--kills") {
            opt.kills = std::stoi(value);
        } else if (key == "--seed") {
            opt.seed = static_cast<unsigned>(std::stoul(value));
        } else if (key == "--max-seconds") {
            opt.maxSeconds = std::stod(value);
        } else if (key == "--data") {
            opt.data = value;
        } else {
            std::fprintf(stderr, "crash harness: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (opt.game.empty()) {
        std::fprintf(stderr,
                     "usage: reef_crash_harness --game PATH [--kills N] [--seed S] [--max-seconds T]\n");
        return 2;
    }
    engine::log::SetPrinting(false);
    ::signal(SIGPIPE, SIG_IGN);
    Harness harness(opt);
    const bool ok = harness.Run();
    std::error_code ec;
    // The error code overload keeps a failed clean-up from throwing and hiding the result.
    fs::remove_all(opt.data, ec);
    return ok ? 0 : 1;
}
