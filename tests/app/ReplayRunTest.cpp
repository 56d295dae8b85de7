// Replays through the executable: every stage the bot plays from the menu is kept, and
// `--replay` plays it again to the same end without touching the player's save; a replay
// that ends otherwise, or comes from another build, says so and fails.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "src/replay/StageReplay.h"
#include "tests/app/RunCommand.h"
#include "tests/support/ShippedScenes.h"
#include "tests/support/TempDir.h"

namespace reef {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Played back headless; its scratch data folder is made under `scratch` when one is given.
test::CommandRun Replay(const fs::path& file, const fs::path& scratch = {}) {
    const std::string tmp = scratch.empty() ? "" : "TMPDIR='" + scratch.string() + "' ";
    return test::RunCommand(tmp + REEF_EXECUTABLE + " --headless --replay '" + file.string() +
                            "' 2>/dev/null");
}

TEST(ReplayCommand, AStagePlayedFromTheMenuPlaysBackToTheSameEndAndRefusesWhatItCannotPlay) {
    ASSERT_TRUE(test::ShippedScenesPresent({"Menu", "场景1"}));
    const fs::path data = test::TestTempDir("replayrun");
    const test::CommandRun played =
        test::RunCommand(std::string(REEF_EXECUTABLE) + " --headless --autoplay 2 --data-dir '" +
                         data.string() + "' 2>/dev/null");
    ASSERT_EQ(played.status, 0) << played.out;
    const std::vector<fs::path> kept = KeptReplays(ReplayFolder(data));
    ASSERT_EQ(kept.size(), 2u) << "one replay per stage played";
    const std::string saveBefore = Slurp(data / "Data" / "Save");

    for (const fs::path& file : kept) {
        std::string error;
        auto recorded = ReadReplay(file, error);
        ASSERT_TRUE(recorded) << error;
        const test::CommandRun run = Replay(file);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(
            run.out.find("result=" + recorded->result + " " + FormatDigest(recorded->end) + " same=yes"),
            std::string::npos)
            << run.out;
    }
    EXPECT_EQ(Slurp(data / "Data" / "Save"), saveBefore) << "a replay plays in a data folder of its own";

    // The same input with another recorded end, and a file from another build.
    nlohmann::json doc = nlohmann::json::parse(Slurp(kept.front()));
    doc["end"]["score"] = doc["end"]["score"].get<int>() + 1;
    const fs::path otherEnd = data / "other-end.json";
    std::ofstream(otherEnd) << doc.dump();
    const test::CommandRun differs = Replay(otherEnd);
    EXPECT_NE(differs.status, 0);
    EXPECT_NE(differs.out.find("same=no"), std::string::npos) << differs.out;

    doc = nlohmann::json::parse(Slurp(kept.front()));
    doc["build"] = "older-build";
    const fs::path older = data / "older.json";
    std::ofstream(older) << doc.dump();
    const test::CommandRun refused = Replay(older);
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.out.find("refused: replay " + older.string() + " was recorded by build older-build"),
              std::string::npos)
        << refused.out;
    test::RemoveTestTempDir(data);
}

// The same presses do other things with toggle-to-aim (every other release fires): a replay
// plays under the options it was recorded with, whatever the playing run has.
TEST(ReplayCommand, AStagePlayedWithToggleToAimPlaysBackUnderIt) {
    ASSERT_TRUE(test::ShippedScenesPresent({"Menu", "场景1"}));
    const fs::path data = test::TestTempDir("replaytoggle");
    const test::CommandRun played = test::RunCommand(
        std::string(REEF_EXECUTABLE) + " --headless --autoplay 1 --set toggleAim=true --data-dir '" +
        data.string() + "' 2>/dev/null");
    ASSERT_EQ(played.status, 0) << played.out;
    const std::vector<fs::path> kept = KeptReplays(ReplayFolder(data));
    ASSERT_EQ(kept.size(), 1u);
    std::string error;
    auto recorded = ReadReplay(kept.front(), error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_EQ(recorded->settings.value("toggleAim", false), true);
    const test::CommandRun run = Replay(kept.front());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find(FormatDigest(recorded->end) + " same=yes"), std::string::npos) << run.out;
    test::RemoveTestTempDir(data);
}

TEST(ReplayCommand, AStageStartedStraightAwayIsKeptThroughItsReviveAndPlaysBackToTheSameEnd) {
    ASSERT_TRUE(test::ShippedScenesPresent({"Menu", "场景1"}));
    const fs::path data = test::TestTempDir("replaystage");
    // Shoots the gun dry at open water, takes the free revive, shoots dry again and lets the
    // second question's countdown give the battle up.
    const test::CommandRun played =
        test::RunCommand(std::string(REEF_EXECUTABLE) + " --headless --stage 1 --frames 9000 --script '" +
                         REEF_REVIVE_SCRIPT + "' --data-dir '" + data.string() + "' 2>/dev/null");
    ASSERT_EQ(played.status, 0) << played.out;
    const std::vector<fs::path> kept = KeptReplays(ReplayFolder(data));
    ASSERT_EQ(kept.size(), 1u) << "the battle --stage started is kept";
    std::string error;
    const auto recorded = ReadReplay(kept.front(), error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_EQ(recorded->start, ReplayStart::Stage);
    EXPECT_EQ(recorded->result, "lose");
    const bool revived = std::any_of(recorded->input.begin(), recorded->input.end(), [](const auto& in) {
        return in.action == engine::PointerAction::Click && in.target == "btn_Free";
    });
    EXPECT_TRUE(revived) << "the battle goes on through its revive";

    const fs::path scratch = data / "tmp";
    fs::create_directories(scratch);
    const test::CommandRun run = Replay(kept.front(), scratch);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("result=lose " + FormatDigest(recorded->end) + " same=yes"), std::string::npos)
        << run.out;
    EXPECT_FALSE(test::HasReplayScratchFolder(scratch)) << "the replay's own data folder goes when it ends";
    // Refused, too, it leaves nothing behind.
    EXPECT_NE(Replay(data / "no-such-replay.json", scratch).status, 0);
    EXPECT_FALSE(test::HasReplayScratchFolder(scratch));
    test::RemoveTestTempDir(data);
}

}  // namespace
}  // namespace reef
