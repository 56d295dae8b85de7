// The recorder follows a battle to its end through the revive question: out of bullets is no
// end while a revive may still bring the battle back; the battle ends when it is won, when a
// creature catches the player, or when the game leaves it (given up at the question: a loss).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/platform/HeadlessDriver.h"
#include "src/GameTypes.h"
#include "src/game/GameManager.h"
#include "src/replay/ReplayRecorder.h"
#include "src/save/SaveData.h"
#include "tests/support/TempDir.h"

namespace reef {
namespace {

namespace fs = std::filesystem;

TEST(ReplayRecorderTest, ABattleEndsWhereThePlayerCanNoLongerComeBack) {
    struct Case {
        const char* what;
        std::vector<GameState> states;  // one a frame after the start
        const char* result;
        // The frame its end digest is taken at: a battle given up ends as it stood on the last
        // frame of the question, before the game takes its scene away.
        uint64_t endFrame;
    };
    const Case cases[] = {
        {"won", {GameState::Battle, GameState::Success}, "win", 2},
        {"caught by a creature", {GameState::Battle, GameState::Die}, "lose", 2},
        {"revived, then given up at the second question",
         {GameState::Battle, GameState::Fail, GameState::Battle, GameState::Fail, GameState::Menu},
         "lose",
         4},
        {"revived, then won", {GameState::Fail, GameState::Battle, GameState::Success}, "win", 3},
        {"left from the pause",
         {GameState::Battle, GameState::Fail, GameState::Battle, GameState::Menu},
         "left",
         4},
    };
    engine::log::SetPrinting(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = test::TestTempDir("recorder");
        SaveData::GetDefaultSaveData();
        engine::World world;
        RegisterGameTypes(world.registry());
        world.Service<engine::Environment>().paths.persistentData = data;
        engine::HeadlessDriver driver(world);
        GameManager* gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->gameState = GameState::Battle;
        ReplayRecorder& recorder = ReplayRecorder::Of(world);
        recorder.Begin(1, 7, ReplayStart::Stage);
        for (size_t i = 0; i < c.states.size(); ++i) {
            gm->gameState = c.states[i];
            driver.RunFrames(1);
            const bool last = i + 1 == c.states.size();
            EXPECT_EQ(recorder.busy(), !last) << "after state " << GameStateName(c.states[i]);
            EXPECT_EQ(KeptReplays(ReplayFolder(data)).empty(), !last) << "nothing is kept before the end";
        }
        std::string error;
        const auto kept = ReadReplay(recorder.lastKept(), error);
        ASSERT_TRUE(kept) << error;
        EXPECT_EQ(kept->result, c.result);
        EXPECT_EQ(kept->start, ReplayStart::Stage);
        EXPECT_EQ(kept->end.frames, c.endFrame);
        test::RemoveTestTempDir(data);
    }
    SaveData::ResetInstance();
    engine::log::SetPrinting(true);
}

}  // namespace
}  // namespace reef
