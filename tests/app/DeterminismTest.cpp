// A stage run with a fixed seed and fixed input ends in the same state every
// time: score, bullets, creature count and where every creature is.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "app/HeadlessGame.h"

namespace reef::autoplay {
using namespace reef::app;
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kFrames = 600;  // twelve seconds of play

bool HaveStageScenes() {
    return fs::exists(fs::path(REEF_ASSETS_DIR) / "Scenes" / "场景1.json");
}

StageDigest RunStageOne(uint32_t seed, DigestInput input, int run) {
    fs::path data = fs::temp_directory_path() /
                    ("reef_determinism_" + std::to_string(::getpid()) + "_" + std::to_string(run));
    fs::remove_all(data);
    StageDigest d;
    {
        HeadlessGame game(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, seed);
        d = RunStageForDigest(game, 1, kFrames, input);
    }
    fs::remove_all(data);
    return d;
}

TEST(Determinism, StageOneEndsInTheSameStateTwiceInOneProcess) {
    if (!HaveStageScenes()) {
        GTEST_SKIP() << "the stage scenes are not in assets/Scenes yet";
    }
    struct Case {
        const char* what;
        DigestInput input;
    };
    int run = 0;
    for (const Case& c : {Case{"scripted drags", DigestInput::Script}, Case{"the bot", DigestInput::Bot}}) {
        StageDigest first = RunStageOne(20261222, c.input, run++);
        StageDigest second = RunStageOne(20261222, c.input, run++);
        EXPECT_GT(first.creatures, 0) << c.what;
        EXPECT_EQ(FormatDigest(first), FormatDigest(second)) << c.what;
        if (c.input == DigestInput::Bot) {
            // The bot really plays: the compared state includes kills and spent bullets.
            EXPECT_GT(first.score, 0);
        }
    }
}

TEST(Determinism, TheDigestTellsSeedsApart) {
    if (!HaveStageScenes()) {
        GTEST_SKIP() << "the stage scenes are not in assets/Scenes yet";
    }
    EXPECT_NE(RunStageOne(1, DigestInput::Script, 10).positionsHash,
              RunStageOne(2, DigestInput::Script, 11).positionsHash);
}

}  // namespace
}  // namespace reef::autoplay
