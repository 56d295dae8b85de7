// The balance report: its option and line formats, the save a policy starts a
// stage with, the chart, and the command as a person runs it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "app/HeadlessGame.h"
#include "app/balance/BalanceChart.h"
#include "app/balance/BalancePolicy.h"
#include "app/balance/BalanceRunner.h"
#include "engine/render/TextureLoader.h"
#include "src/data/MyData.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "tests/app/RunCommand.h"
#include "tests/support/TempDir.h"

namespace reef::app {
namespace {

namespace fs = std::filesystem;

// Covers both parsers of the command line: a stage range, and a job written as policy, colon,
// stage.
TEST(BalanceOptions, StageRangesAreOneStageOrAnOrderedRangeFromOne) {
    struct Case {
        const char* text;
        bool ok;
        int first, last;
    } cases[] = {
        {"1-60", true, 1, 60}, {"7", true, 7, 7},      {"3-3", true, 3, 3},  {"0-3", false, 0, 0},
        {"5-2", false, 0, 0},  {"1-", false, 0, 0},    {"a-b", false, 0, 0}, {"", false, 0, 0},
        {"-4", false, 0, 0},   {"1-60x", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at 0 and the refused texts expect 0, so a failed parse must not leave half a
        // result behind: "5-2" may not hand back 5 and 2, nor "1-" a first stage of 1.
        int first = 0;
        int last = 0;
        EXPECT_EQ(ParseStageRange(c.text, first, last), c.ok) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(last, c.last) << c.text;
    }
    Policy policy = Policy::Starter;
    int stage = 0;
    EXPECT_TRUE(BalanceRunner::ParseJob("ads:12", policy, stage));
    EXPECT_EQ(policy, Policy::Ads);
    EXPECT_EQ(stage, 12);
    // Three ways to be refused: a policy name that does not exist, a stage below 1, and no stage
    // at all.
    EXPECT_FALSE(BalanceRunner::ParseJob("rich:3", policy, stage));
    EXPECT_FALSE(BalanceRunner::ParseJob("saver:0", policy, stage));
    EXPECT_FALSE(BalanceRunner::ParseJob("saver", policy, stage));
}

TEST(BalanceLines, RunsSurviveTheTripThroughAWorkersFileAndSumUpPerStage) {
    std::vector<RunResult> runs;
    // Runs 0 to 2 win with three stars and run 3 loses with none. Bullets are 0, 2, 4, 6 (mean
    // 3.0) and seconds 40 to 43 (mean 41.5), which are the figures the summary line must show at
    // the end.
    for (int i = 0; i < 4; ++i) {
        RunResult r;
        r.policy = Policy::Saver;
        r.stage = 30;
        r.run = i;
        r.won = i < 3;
        r.stars = r.won ? 3 : 0;
        r.bullets = 2 * i;
        r.seconds = 40.0 + i;
        r.score = 500 + 10 * i;
        r.goal = 600;
        r.revives = i % 2;
        r.shots = 10;
        r.headShots = 5;
        r.end = r.won ? StageEnd::GoalReached : StageEnd::Died;
        r.gun = 7;
        r.money = 1234;
        // The round trip is judged by formatting the parsed run again, so whatever FormatRun
        // writes must come back unchanged. The parsed copy, not the original, goes into `runs`, so
        // the sums below also depend on the parser.
        const std::optional<RunResult> back = ParseRun(FormatRun(r));
        ASSERT_TRUE(back) << FormatRun(r);
        EXPECT_EQ(FormatRun(*back), FormatRun(r));
        runs.push_back(*back);
    }
    // Another policy's run of the same stage is not counted.
    RunResult other = runs.front();
    // A copy of run 0, which is a win: if the policy were ignored, the summary would show 5 runs
    // and 4 wins instead of 4 and 3.
    other.policy = Policy::Ads;
    runs.push_back(other);
    // A summary line must not pass for a run line, nor may a run with an unknown policy.
    EXPECT_FALSE(ParseRun("stage=30 runs=4"));
    EXPECT_FALSE(ParseRun("run policy=rich stage=1 run=0 won=1 stars=3 bullets=1"));

    const StageSummary s = Summarise(Policy::Saver, 30, runs);
    EXPECT_EQ(s.runs, 4);
    EXPECT_EQ(s.wins, 3);
    EXPECT_DOUBLE_EQ(s.stars, 9.0 / 4);
    // The reward is the mean score of the won runs only: 1530 / 3 = 510. The lost run's 530 stays
    // out, while stars are averaged over all four runs, 9 / 4 = 2.25.
    EXPECT_DOUBLE_EQ(s.reward, (500 + 510 + 520) / 3.0);
    EXPECT_DOUBLE_EQ(s.headShare, 0.5);
    EXPECT_EQ(FormatSummaryLine(s), "stage=30 runs=4 win=0.75 stars=2.25 bullets=3.0 seconds=41.5");
}

// Gives a test its own data folder; TearDown removes it even when a fatal assertion ends the test
// body early.
class BalanceSaveTest : public testing::Test {
protected:
    void SetUp() override { data = test::TestTempDir("balance"); }
    void TearDown() override { test::RemoveTestTempDir(data); }
    fs::path data;
};

TEST_F(BalanceSaveTest, EachPolicyStartsAStageWithWhatItsWinsPaidForByTheShopsRules) {
    for (Policy policy : AllPolicies()) {
        SCOPED_TRACE(PolicyName(policy));
        // A new game in a sub-folder named after the policy, so that no policy starts from the
        // save another one left.
        HeadlessGame game(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data / PolicyName(policy), 3);
        ASSERT_TRUE(MyData::InitMyData().ok());
        // Must be read before PrepareSave, which changes the money; the balance check below starts
        // from it.
        const int startMoney = SaveData::Instance().Money();
        // Preparing for stage 21 means stages 1 to 20 count as won, hence the 20 in the checks
        // that follow.
        const Ledger ledger = PrepareSave(game.world(), policy, 21);
        SaveData& save = SaveData::Instance();
        EXPECT_EQ(save.CompleteLevel, 20);
        for (int stage = 1; stage <= 20; ++stage) {
            EXPECT_EQ(SaveData2::Instance().List_LevelStarCount().at(stage), 3) << stage;
        }
        // The trophies of stages 10 and 20.
        for (int stage : {10, 20}) {
            const int trophy = MyData::GetSceneDataByID(stage)->TrophyLevel;
            EXPECT_TRUE(SaveData2::Instance().List_TrophyGet().at(trophy)) << stage;
        }
        EXPECT_GT(ledger.earned, 0);
        // The ledger has to explain the whole balance: a purchase or reward missing from it would
        // break this sum.
        EXPECT_EQ(save.Money(), startMoney + ledger.earned - ledger.spent);
        EXPECT_GE(save.Money(), 0);
        EXPECT_TRUE(save.List_WeaponGot.Contains(save.nowSelectWeapon));
        EXPECT_TRUE(save.List_WeaponGot2.Contains(save.nowSelectWeapon2));
        const MyWeaponData* gun = MyData::GetMyWeaponDataByID(save.nowSelectWeapon);
        const MyWeaponData* ammo = MyData::GetMyWeaponDataByID(save.nowSelectWeapon2);
        ASSERT_NE(gun, nullptr);
        ASSERT_NE(ammo, nullptr);
        // The equipped setup is the strongest the save owns.
        for (int g : save.List_WeaponGot.items()) {
            // Only the gun varies here. The equipped ammunition is used on both sides, so the guns
            // are compared on equal terms.
            EXPECT_LE(Firepower(game.world(), *MyData::GetMyWeaponDataByID(g), *ammo),
                      Firepower(game.world(), *gun, *ammo))
                << "gun " << g;
        }
        switch (policy) {
            case Policy::Starter:
                EXPECT_EQ(ledger.spent, 0);
                // Nothing was bought, so the list holds exactly the starter gun, id 1.
                EXPECT_EQ(save.List_WeaponGot.items(), std::vector<int>{1});
                EXPECT_EQ(save.adnum, 0);
                break;
            case Policy::Saver:
                // The saver must have bought something with coins, yet without a single ad counted
                // in the save.
                EXPECT_GT(ledger.spent, 0);
                EXPECT_EQ(save.adnum, 0);
                break;
            case Policy::Ads:
                EXPECT_EQ(save.adnum, ledger.ads);
                for (const MyWeaponData& row : MyData::myweapondatas()) {
                    // Rows with Adget 0 are sold for coins and prove nothing about ads. For the
                    // rest, a row with Adget 5 has to be owned as soon as adnum is 5 or more.
                    if (row.Adget > 0 && row.Adget <= save.adnum) {
                        // Guns and ammunition are kept in separate owned lists, so the row's kind
                        // decides where to look.
                        const bool owned = row.Type == "BULLET" ? save.List_WeaponGot2.Contains(row.id)
                                                                : save.List_WeaponGot.Contains(row.id);
                        EXPECT_TRUE(owned) << "weapon " << row.id << " unlocks after " << row.Adget << " ads";
                    }
                }
                break;
        }
    }
}

TEST_F(BalanceSaveTest, TheChartDrawsALineInEachPolicysColour) {
    std::vector<StageSummary> summaries;
    for (Policy policy : {Policy::Starter, Policy::Saver}) {
        for (int stage = 1; stage <= 10; ++stage) {
            StageSummary s;
            s.policy = policy;
            s.stage = stage;
            s.runs = 10;
            // Integer division keeps the two lines apart at all ten stages: the saver falls from
            // 10 wins to 5, the starter from 9 to 0, and the gap is at least one win.
            s.wins = policy == Policy::Saver ? 10 - stage / 2 : 10 - stage;
            summaries.push_back(s);
        }
    }
    fs::create_directories(data);
    const fs::path file = data / "chart.png";
    ASSERT_TRUE(DrawBalanceChart(file, summaries));
    std::optional<engine::UiImage> image = engine::LoadImageFile(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1200);
    EXPECT_EQ(image->height, 640);
    auto count = [&](int r, int g, int b) {
        int n = 0;
        // Four bytes make a pixel. One counts when its red, green and blue are each less than 8
        // from the wanted colour; alpha is ignored.
        for (size_t i = 0; i + 3 < image->rgba.size(); i += 4) {
            n += std::abs(image->rgba[i] - r) < 8 && std::abs(image->rgba[i + 1] - g) < 8 &&
                 std::abs(image->rgba[i + 2] - b) < 8;
        }
        return n;
    };
    EXPECT_GT(count(92, 206, 160), 500) << "the saver's line";
    EXPECT_GT(count(236, 110, 96), 500) << "the starter's line";
    // The bound is 50 and not 0, so a few stray pixels that come near the colour do not fail the
    // test.
    EXPECT_LT(count(104, 160, 246), 50) << "no ads runs, no ads line";
}

// The command as a person runs it: two stages, one run each, the saver.
TEST(BalanceCommand, PrintsALinePerStageAndWritesTheTableAndTheChart) {
    const fs::path data = test::TestTempDir("balance");
    // The error stream is dropped so that `out` holds standard output alone, where every line has
    // to be a stage line. The quotes keep a path with spaces in one piece.
    const std::string command =
        std::string(REEF_EXECUTABLE) +
        " --headless --balance --runs 1 --stages 1-2 --policy saver --jobs 2 --data-dir '" + data.string() +
        "' 2>/dev/null";
    const test::CommandRun run = test::RunCommand(command);
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 0) << out;
    // With one run per stage the win share can only be 0.00 or 1.00.
    const std::regex line(
        R"(stage=(\d+) runs=1 win=(0|1)\.00 stars=\d\.\d\d bullets=\d+\.\d seconds=\d+\.\d)");
    std::istringstream lines(out);
    std::string text;
    int stage = 0;
    while (std::getline(lines, text)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line)) << text;
        // Checks the order and counts the lines at once: stage 1 must come before stage 2 although
        // two jobs were asked for.
        EXPECT_EQ(std::stoi(m[1]), ++stage);
    }
    EXPECT_EQ(stage, 2) << out;
    std::ifstream csv(data / "balance.csv");
    std::string header;
    std::getline(csv, header);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and later columns are left open.
    EXPECT_EQ(header.rfind("policy,stage,runs,win,", 0), 0u) << header;
    int rows = 0;
    // The header has been read already, so only data rows are counted, one for each of the two
    // stages.
    for (std::string row; std::getline(csv, row);) {
        EXPECT_EQ(row.rfind("saver,", 0), 0u) << row;
        ++rows;
    }
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(engine::LoadImageFile(data / "balance.png").has_value());
    // The workers' folders are gone once their runs are in.
    EXPECT_FALSE(fs::exists(data / "balance"));

    // Options that cannot be used are refused with a message, before any run.
    const std::string bad = std::string(REEF_EXECUTABLE) + " --headless --balance --stages 0-3 --data-dir '" +
                            data.string() + "' >/dev/null 2>&1";
    // std::system returns a wait status, from which the macro takes the exit code; a refused
    // option must give 2.
    EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
    test::RemoveTestTempDir(data);
}

}  // namespace
}  // namespace reef::app
