// A stage run with a fixed seed and fixed input ends in the same state every
// time: score, bullets, creature count and where every creature is.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "app/HeadlessGame.h"
#include "tests/support/ShippedScenes.h"
#include "tests/support/TempDir.h"

namespace reef::autoplay {
using namespace reef::app;
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kFrames = 600;  // twelve seconds of play

StageDigest RunStageOne(uint32_t seed, DigestInput input, int run) {
    const fs::path data = test::TestTempDir("determinism") / std::to_string(run);
    StageDigest d;
    {
        HeadlessGame game(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, seed);
        d = RunStageForDigest(game, 1, kFrames, input);
    }
    test::RemoveTestTempDir(data.parent_path());
    return d;
}

TEST(Determinism, StageOneEndsInTheSameStateTwiceInOneProcess) {
    ASSERT_TRUE(test::ShippedScenesPresent({"场景1"}));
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
    ASSERT_TRUE(test::ShippedScenesPresent({"场景1"}));
    EXPECT_NE(RunStageOne(1, DigestInput::Script, 10).positionsHash,
              RunStageOne(2, DigestInput::Script, 11).positionsHash);
}

}  // namespace
}  // namespace reef::autoplay
