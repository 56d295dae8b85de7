#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessDriver.h"

using namespace engine;

namespace {

// Records what the pointer did, frame by frame, as game code would read it.
struct PointerWatcher : Component {
    std::vector<std::string> seen;
    void Update() override {
        const Input& in = world().input();
        std::string f = std::to_string(time().frameCount);
        if (in.GetMouseButtonDown(0)) {
            seen.push_back("down@" + f);
        }
        if (in.GetMouseButton(0) && in.GetTouch(0).phase == PointerPhase::Moved) {
            seen.push_back("drag@" + f);
        }
        if (in.GetMouseButtonUp(0)) {
            seen.push_back("up@" + f + ":" + std::to_string(static_cast<int>(in.mousePosition().x)));
        }
    }
};

TEST(HeadlessDriverTest, FixedStepsAndScriptedPointer) {
    World world;
    HeadlessDriver driver(world);
    auto* watcher = world.CreateGameObject("w")->AddComponent<PointerWatcher>();
    auto script =
        std::filesystem::temp_directory_path() / ("reef-script-" + std::to_string(::getpid()) + ".json");
    std::ofstream(script) << R"([{"frame": 2, "action": "press", "x": 100, "y": 50},
                                  {"frame": 3, "action": "move", "x": 140, "y": 50},
                                  {"frame": 5, "action": "release", "x": 150, "y": 50}])";
    ASSERT_TRUE(driver.LoadScript(script));
    EXPECT_EQ(driver.RunFrames(6), 6u);
    EXPECT_NEAR(world.time().time, 6 * 0.02, 1e-9);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"down@2", "drag@3", "up@5:150"}));
}

TEST(HeadlessDriverTest, BadScriptsAreRefusedWithTheEntryAtFault) {
    World world;
    HeadlessDriver driver(world);
    auto path =
        std::filesystem::temp_directory_path() / ("reef-badscript-" + std::to_string(::getpid()) + ".json");
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{}", "must be a JSON array"},
        {R"([{"frame": 1, "action": "jump"}])", "entry 0 has no known \"action\""},
        {R"([{"frame": 1, "action": "press", "x": 1, "y": 2}, {"action": "press", "x": 1, "y": 2}])",
         "entry 1 needs a \"frame\""},
        {R"([{"frame": 1, "action": "press", "x": 1}])", "entry 0 needs \"x\" and \"y\""},
        {R"([{"frame": 1, "action": "press", "x": 1, "y": 2, "button": 4}])", "\"button\" is 0, 1 or 2"},
        {R"([{"frame": 1, "action": "move", "x": 1, "y": 2, "button": 1}])", "\"button\" is 0, 1 or 2"},
        {R"([{"frame": 1, "action": "scroll"}])", "entry 0 needs a \"notches\" number"},
        // These stopped the game with an uncaught type or range error.
        {R"([{"frame": 1, "action": 3}])", "entry 0 has no known \"action\""},
        {R"([{"frame": 1, "action": "key", "key": 27}])", "entry 0 needs a \"key\" name"},
        {R"([{"frame": 1, "action": "press", "x": 1e400, "y": 2}])", "number overflow"},
        {R"([{"frame": 1, "action": "press", "x": 1e300, "y": 2}])", "entry 0 needs \"x\" and \"y\""},
        {R"([{"frame": 1, "action": "scroll", "notches": -1e39}])", "entry 0 needs a \"notches\" number"},
        {R"([{"frame": 1, "action": "screenshot"}])", "entry 0 needs a \"file\""},
    };
    for (const Case& c : cases) {
        std::ofstream(path) << c.text;
        LogCapture capture;
        EXPECT_FALSE(driver.LoadScript(path)) << c.text;
        EXPECT_TRUE(capture.Contains(c.message)) << c.text;
    }
    EXPECT_FALSE(driver.LoadScript("/nonexistent.json"));
}

// Entries in descending frame order were inserted one by one at the front: quadratic.
TEST(HeadlessDriverTest, AScriptInAnyOrderIsSortedByFrameKeepingTheOrderWithinAFrame) {
    std::string text = "[";
    for (int frame = 30000; frame >= 1; --frame) {
        text += (frame == 30000 ? "" : ",") + std::string(R"({"frame": )") + std::to_string(frame) +
                R"(, "action": "move", "x": 1, "y": 2})";
    }
    text += R"(,{"frame": 7, "action": "key", "key": "a"},{"frame": 7, "action": "keyup", "key": "a"}])";
    std::string error;
    std::optional<std::vector<ScriptedInput>> script = ParseInputScript(text, "descending.json", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->size(), 30002u);
    EXPECT_TRUE(
        std::is_sorted(script->begin(), script->end(),
                       [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; }));
    EXPECT_EQ((*script)[6].action, PointerAction::Move);
    EXPECT_EQ((*script)[7].action, PointerAction::Key);
    EXPECT_EQ((*script)[8].action, PointerAction::KeyUp);
}

// Axes and the right button can be scripted: held keys are let go, the wheel turns for one frame.
TEST(HeadlessDriverTest, ScriptedRightButtonWheelAndKeysReachTheAxes) {
    struct AxisWatcher : Component {
        std::vector<std::string> seen;
        void Update() override {
            const Input& in = world().input();
            std::string f = std::to_string(time().frameCount);
            if (in.GetMouseButtonDown(1))
                seen.push_back("right@" + f);
            if (in.GetMouseButtonUp(1))
                seen.push_back("rightUp@" + f);
            if (in.GetMouseButton(0))
                seen.push_back("touch@" + f);
            if (float w = in.GetAxis("Mouse ScrollWheel"); w != 0)
                seen.push_back("wheel" + std::to_string(static_cast<int>(w * 10)) + "@" + f);
            if (float h = in.GetAxis("Horizontal"); h != 0)
                seen.push_back("h" + std::to_string(static_cast<int>(h)) + "@" + f);
        }
    };
    World world;
    HeadlessDriver driver(world);
    auto* watcher = world.CreateGameObject("w")->AddComponent<AxisWatcher>();
    auto script =
        std::filesystem::temp_directory_path() / ("reef-axes-" + std::to_string(::getpid()) + ".json");
    std::ofstream(script) << R"([{"frame": 1, "action": "press", "x": 10, "y": 10, "button": 1},
                                  {"frame": 2, "action": "release", "x": 10, "y": 10, "button": 1},
                                  {"frame": 2, "action": "scroll", "notches": -2},
                                  {"frame": 3, "action": "key", "key": "left"},
                                  {"frame": 5, "action": "keyup", "key": "left"}])";
    ASSERT_TRUE(driver.LoadScript(script));
    driver.RunFrames(6);
    EXPECT_EQ(watcher->seen,
              (std::vector<std::string>{"right@1", "rightUp@2", "wheel-2@2", "h-1@3", "h-1@4"}));
}

TEST(HeadlessDriverTest, ScriptedScreenshotsAreTakenOnTheirFrames) {
    World world;
    HeadlessDriver driver(world);
    auto script =
        std::filesystem::temp_directory_path() / ("reef-shots-" + std::to_string(::getpid()) + ".json");
    std::ofstream(script) << R"([{"frame": 2, "action": "screenshot", "file": "a.png"},
                                  {"frame": 4, "action": "screenshot", "file": "b.png"}])";
    ASSERT_TRUE(driver.LoadScript(script));
    std::vector<std::string> taken;
    driver.screenshot = [&](World& w, const std::string& file) {
        taken.push_back(file + "@" + std::to_string(w.time().frameCount));
        return true;
    };
    driver.RunFrames(5);
    EXPECT_EQ(taken, (std::vector<std::string>{"a.png@2", "b.png@4"}));
    // Without a picture to take (a headless run) the entry is reported and the run goes on.
    HeadlessDriver bare(world);
    ASSERT_TRUE(bare.LoadScript(script));
    LogCapture capture;
    EXPECT_EQ(bare.RunFrames(5), 5u);
    EXPECT_TRUE(capture.Contains("no picture to write to a.png"));
}

TEST(HeadlessDriverTest, EscapeIsAKeyForTheGameNotAnEndOfTheRun) {
    World world;
    HeadlessDriver driver(world);
    ScriptedInput escape;
    escape.frame = 3;
    escape.action = PointerAction::Key;
    escape.key = "escape";
    driver.Schedule(escape);
    EXPECT_EQ(driver.RunFrames(3), 3u);
    EXPECT_TRUE(world.input().GetKeyDown("escape"));
    EXPECT_EQ(driver.RunFrames(10), 10u) << "the game decides what Esc does (it asks before quitting)";
}

}  // namespace
