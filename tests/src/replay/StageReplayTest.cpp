// A replay file: what it keeps reads back unchanged, what this build cannot play is refused
// with the reason, and the data folder keeps the newest twenty.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "src/replay/StageReplay.h"
#include "tests/support/TempDir.h"

namespace reef {
namespace {

namespace fs = std::filesystem;

// One valid replay that the tests below share. The refusal cases each spoil a copy of its text, so
// it has to be readable as it stands; a field the reader comes to require must be filled in here
// too.
StageReplay Sample() {
    StageReplay r;
    // The reader refuses a file from a different build, so the sample has to carry the build that
    // runs the test.
    r.build = std::string(ReplayBuild());
    r.stage = 3;
    r.start = ReplayStart::Stage;
    // Above 2147483647, the largest signed 32-bit value, yet within the unsigned range: a seed
    // that passed through an int would come back changed.
    r.seed = 4000000000u;
    r.save = R"({"Money":1000})";
    r.result = "win";
    // The hash has its top bit set and more digits than a double holds exactly, so storing it as a
    // signed or floating number would show in the round trip.
    r.end = {482, 24, 15, 7, 0xfedcba9876543210ULL};
    r.settings = {{"toggleAim", true}, {"padDeadZone", 0.3}};
    std::string error;
    // The entries differ in shape on purpose: a screen size, a press at fractional coordinates, an
    // axis with a negative value and a click on a named target.
    auto input = engine::ParseInputScript(R"([{"frame": 0, "action": "screen", "width": 1280, "height": 720},
                                              {"frame": 12, "action": "press", "x": 366.5779, "y": 379.75},
                                              {"frame": 13, "action": "padaxis", "axis": "rightx", "value": -0.25},
                                              {"frame": 14, "action": "click", "target": "BTN_capture"}])",
                                          "sample", error);
    // ASSERT_TRUE works only in functions returning void, so the reason is reported with
    // EXPECT_TRUE here.
    EXPECT_TRUE(input) << error;
    r.input = *input;
    return r;
}

TEST(StageReplayTest, WhatIsWrittenReadsBackUnchanged) {
    const StageReplay written = Sample();
    std::string error;
    auto read = ReplayFromText(ReplayToText(written), "sample", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->stage, written.stage);
    EXPECT_EQ(read->start, written.start);
    EXPECT_EQ(read->seed, written.seed);
    EXPECT_EQ(read->save, written.save);
    EXPECT_EQ(read->result, written.result);
    EXPECT_EQ(read->end, written.end);
    EXPECT_EQ(read->settings, written.settings);
    // The loop uses one index for both lists, so unequal lengths have to stop the test first.
    ASSERT_EQ(read->input.size(), written.input.size());
    for (size_t i = 0; i < read->input.size(); ++i) {
        // Entries are compared through their JSON form, and the index is printed to tell which one
        // differs.
        EXPECT_EQ(engine::InputEntryJson(read->input[i]), engine::InputEntryJson(written.input[i])) << i;
    }
}

TEST(StageReplayTest, WhatThisBuildCannotPlayIsRefusedWithTheReason) {
    const nlohmann::json good = nlohmann::json::parse(ReplayToText(Sample()));
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        const char* says;
    };
    // Each case makes one change to a good replay. A missing stage, stage 0 and a text seed share
    // one message. Entries count from zero, so spoiling input[1], the press at frame 12, must be
    // reported as "entry 1".
    const Case cases[] = {
        {"another build", [](nlohmann::json& j) { j["build"] = "0123456789ab"; },
         "was recorded by build 0123456789ab"},
        {"the first format", [](nlohmann::json& j) { j["format"] = 1; }, "is a replay of format 1"},
        {"no start", [](nlohmann::json& j) { j.erase("start"); }, "needs a \"start\""},
        {"another start", [](nlohmann::json& j) { j["start"] = "aquarium"; }, "needs a \"start\""},
        {"no stage", [](nlohmann::json& j) { j.erase("stage"); }, "needs a \"stage\" from 1"},
        {"stage 0", [](nlohmann::json& j) { j["stage"] = 0; }, "needs a \"stage\" from 1"},
        {"a text seed", [](nlohmann::json& j) { j["seed"] = "7"; }, "needs a \"stage\" from 1"},
        {"a bad hash", [](nlohmann::json& j) { j["end"]["hash"] = "zz"; }, "is not a hexadecimal number"},
        {"a bad entry", [](nlohmann::json& j) { j["input"][1]["action"] = "jump"; }, "entry 1"},
        {"no input", [](nlohmann::json& j) { j.erase("input"); }, "holds no \"input\""},
        {"settings not an object", [](nlohmann::json& j) { j["settings"] = 1; }, "\"settings\" is not"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, or the changes would pile up and an earlier one could cause
        // the refusal.
        nlohmann::json spoilt = good;
        c.spoil(spoilt);
        std::string error;
        EXPECT_FALSE(ReplayFromText(spoilt.dump(), "replay r.json", error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("r.json"), std::string::npos) << c.what << ": the file is named";
    }
    // A replay from before the settings were kept plays under none.
    nlohmann::json older = good;
    older.erase("settings");
    std::string olderError;
    auto read = ReplayFromText(older.dump(), "replay r.json", olderError);
    ASSERT_TRUE(read) << olderError;
    EXPECT_TRUE(read->settings.empty());
    std::string error;
    EXPECT_FALSE(ReplayFromText("not json", "replay r.json", error));
    EXPECT_NE(error.find("not a replay"), std::string::npos) << error;
}

TEST(StageReplayTest, TheFolderKeepsTheNewestTwentyAndNothingElseIsTouched) {
    const fs::path folder = test::TestTempDir("replays");
    // A file that is no replay, to prove that pruning leaves it alone.
    std::ofstream(folder / "notes.txt") << "mine";
    StageReplay r = Sample();
    std::vector<fs::path> written;
    // Three more than the limit of twenty: stages 1 to 3 must go, which leaves written[3], stage
    // 4, as the oldest.
    for (int i = 1; i <= 23; ++i) {
        r.stage = i;
        auto file = KeepReplay(folder, r);
        ASSERT_TRUE(file);
        written.push_back(*file);
    }
    // The list runs from oldest to newest, so front() is the next to be dropped and back() is the
    // latest.
    const std::vector<fs::path> kept = KeptReplays(folder);
    ASSERT_EQ(kept.size(), StageReplay::kKept);
    EXPECT_EQ(kept.front(), written[3]) << "the three oldest went";
    EXPECT_EQ(kept.back(), written.back());
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    std::string error;
    auto newest = ReadReplay(kept.back(), error);
    ASSERT_TRUE(newest) << error;
    EXPECT_EQ(newest->stage, 23);
    test::RemoveTestTempDir(folder);
}

}  // namespace
}  // namespace reef
