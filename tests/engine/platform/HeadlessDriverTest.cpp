/*
 * Runs a world without a window and checks that scripted input reaches game code on the right
 * frames. JSON text is parsed into a list of entries sorted by frame, the driver or feed schedules
 * them, and running frames applies them to the world's input. Small watcher components then read
 * that input in Update and log what they saw with the frame number, so a whole run is compared as
 * one list of strings. The later tests work on the feed directly: recording, rebuilding held state
 * and holding live input back. Scripts must be loaded or scheduled before the frames they name are
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Gamepad.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/InputFeed.h"

using namespace engine;

namespace {

// Records what the pointer did, frame by frame, as game code would read it.
struct PointerWatcher : Component {
    // Entries read "what@frame", so both the order of events and the frame they fell on are
    // compared.
    std::vector<std::string> seen;
    void Update() override {
        const Input& in = world().input();
        std::string f = std::to_string(time().frameCount);
        if (in.GetMouseButtonDown(0)) {
            seen.push_back("down@" + f);
        }
        // Touch 0 is read while the left button is held, so the mouse doubles as a finger. Asking
        // for the Moved phase keeps a still, held button from being logged as a drag.
        if (in.GetMouseButton(0) && in.GetTouch(0).phase == PointerPhase::Moved) {
            seen.push_back("drag@" + f);
        }
        if (in.GetMouseButtonUp(0)) {
            // The release also logs x, cut to a whole number, to show that the pointer has already
            // moved to the release point by then.
            seen.push_back("up@" + f + ":" + std::to_string(static_cast<int>(in.mousePosition().x)));
        }
    }
};

TEST(HeadlessDriverTest, FixedStepsAndScriptedPointer) {
    World world;
    HeadlessDriver driver(world);
    auto* watcher = world.CreateGameObject("w")->AddComponent<PointerWatcher>();
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's script.
    auto script =
        std::filesystem::temp_directory_path() / ("reef-script-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadScript opens it.
    std::ofstream(script) << R"([{"frame": 2, "action": "press", "x": 100, "y": 50},
                                  {"frame": 3, "action": "move", "x": 140, "y": 50},
                                  {"frame": 5, "action": "release", "x": 150, "y": 50}])";
    ASSERT_TRUE(driver.LoadScript(script));
    EXPECT_EQ(driver.RunFrames(6), 6u);
    EXPECT_NEAR(world.time().time, 6 * 0.02, 1e-9);
    // Frame 4 has no entry, so the held pointer logs nothing there. The release at 150 moves the
    // pointer as well but counts as "up", not as another drag.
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
    // The message is looked for as a part of the log, so a row need not give the full line. Of the
    // huge numbers, 1e400 does not even fit a double and fails in the JSON parser, while 1e300 and
    // -1e39 parse but lie beyond a float's range of about 3.4e38, so the entry check has to refuse
    // them.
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
        {R"([{"frame": 1, "action": "padpress", "pad": "z"}])", "entry 0 needs a \"pad\" button name"},
        {R"([{"frame": 1, "action": "padaxis", "axis": "rightx", "value": 1.5}])",
         "entry 0 needs an \"axis\" name"},
        {R"([{"frame": 1, "action": "padaxis", "axis": "up", "value": 0}])",
         "entry 0 needs an \"axis\" name"},
        {R"([{"frame": 1, "action": "pads", "count": 99}])", "entry 0 needs a \"count\" of pads"},
        {R"([{"frame": 1, "action": "screen", "width": 0, "height": 720}])", "entry 0 needs a \"width\""},
        {R"([{"frame": 1, "action": "screen", "width": 1280.5, "height": 720}])",
         "entry 0 needs a \"width\""},
    };
    for (const Case& c : cases) {
        // Opening the stream truncates the file, so one path serves all the rows.
        std::ofstream(path) << c.text;
        // A new capture for each row, so a message logged for an earlier row cannot satisfy this
        // one.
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
        // The first entry written is frame 30000, hence no comma before it.
        text += (frame == 30000 ? "" : ",") + std::string(R"({"frame": )") + std::to_string(frame) +
                R"(, "action": "move", "x": 1, "y": 2})";
    }
    // Both extra entries share frame 7 with a move that comes earlier in the text, which gives
    // three entries whose relative order must survive the sort.
    text += R"(,{"frame": 7, "action": "key", "key": "a"},{"frame": 7, "action": "keyup", "key": "a"}])";
    std::string error;
    std::optional<std::vector<ScriptedInput>> script = ParseInputScript(text, "descending.json", error);
    ASSERT_TRUE(script) << error;
    // 30000 moves plus the key and the keyup.
    ASSERT_EQ(script->size(), 30002u);
    EXPECT_TRUE(
        std::is_sorted(script->begin(), script->end(),
                       [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; }));
    // Frames 1 to 6 take indexes 0 to 5, so frame 7 starts at index 6. The sorted check above
    // compares frames alone and would accept these three in any order, so they are checked one by
    // one.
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
            // Left-button state is logged although the script presses button 1 alone: a "touch"
            // entry in the list would mean the right button had leaked into the left.
            if (in.GetMouseButton(0))
                seen.push_back("touch@" + f);
            // The axis moves a tenth per notch, so the factor of 10 turns it back into notches: -2
            // gives -0.2 and is logged as "wheel-2".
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
    // The wheel shows on frame 2 and is back at zero on frame 3 without a second entry. The key
    // counts on frames 3 and 4; on frame 5 the keyup is applied before Update, so the axis already
    // reads zero.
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
    // The callback takes the picture's place: it notes the file name and the world's frame, and
    // returns true for success.
    driver.screenshot = [&](World& w, const std::string& file) {
        taken.push_back(file + "@" + std::to_string(w.time().frameCount));
        return true;
    };
    driver.RunFrames(5);
    EXPECT_EQ(taken, (std::vector<std::string>{"a.png@2", "b.png@4"}));
    // Without a picture to take (a headless run) the entry is reported and the run goes on.
    World headless;
    // The same script again, but with no screenshot callback set. The capture starts after
    // loading, so the message it finds comes from the run.
    HeadlessDriver bare(headless);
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
    // Stops exactly on the key's frame, because GetKeyDown holds for that one frame and would be
    // false a frame later.
    EXPECT_EQ(driver.RunFrames(3), 3u);
    EXPECT_TRUE(world.input().GetKeyDown("escape"));
    // A driver that took Escape as a request to quit would return fewer than 10 here.
    EXPECT_EQ(driver.RunFrames(10), 10u) << "the game decides what Esc does (it asks before quitting)";
}

// The pad through a script: plugged in, a button pressed and let go, a stick pushed; pulling the
// last pad out lets go of what it held.
TEST(HeadlessDriverTest, ScriptedPadButtonsAndSticksReachTheInput) {
    struct PadWatcher : Component {
        std::vector<std::string> seen;
        void Update() override {
            const Input& in = world().input();
            const std::string f = std::to_string(time().frameCount);
            if (in.GetPadButtonDown(GamepadButton::A))
                seen.push_back("a@" + f);
            if (in.GetPadButtonUp(GamepadButton::A))
                seen.push_back("aUp@" + f);
            // Scaled by 10 and cut to a whole number, so a push of 0.5 is logged as "rx5".
            if (in.rightStick().x != 0)
                seen.push_back("rx" + std::to_string(static_cast<int>(in.rightStick().x * 10)) + "@" + f);
        }
    };
    World world;
    HeadlessDriver driver(world);
    auto* watcher = world.CreateGameObject("w")->AddComponent<PadWatcher>();
    std::string error;
    auto script = ParseInputScript(R"([{"frame": 1, "action": "pads", "count": 1},
                                       {"frame": 2, "action": "padpress", "pad": "a"},
                                       {"frame": 2, "action": "padaxis", "axis": "rightx", "value": 0.5},
                                       {"frame": 3, "action": "padaxis", "axis": "rightx", "value": 0},
                                       {"frame": 4, "action": "pads", "count": 0}])",
                                   "pad.json", error);
    ASSERT_TRUE(script) << error;
    for (ScriptedInput& in : *script) {
        driver.Schedule(in);
    }
    driver.RunFrames(5);
    // The script has no entry that releases A. The "aUp@4" comes from the pad count dropping to 0,
    // which lets go of the held button and still gives the game its up event.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"a@2", "rx5@2", "aUp@4"}));
    EXPECT_FALSE(world.input().gamepadConnected());
}

// What a recording keeps reads back as the same input, and the state a replay starts from
// rebuilds what was held.
TEST(InputFeedTest, RecordedInputReadsBackUnchangedAndTheStateRebuildsFromRest) {
    World world;
    HeadlessDriver driver(world);
    InputFeed& feed = world.Service<InputFeed>();
    std::vector<ScriptedInput> heard;
    // The lambda holds a reference to the local list; the id it returns is kept so that the
    // recorder can be removed once the run is over.
    const int recorder = feed.AddRecorder([&](const ScriptedInput& in) { heard.push_back(in); });
    std::string error;
    // Values such as 0.1 and -0.123456789 have no exact binary form, so they show up digits lost
    // in writing or reading.
    auto script = ParseInputScript(R"([{"frame": 1, "action": "press", "x": 100.25, "y": 0.1},
                                       {"frame": 1, "action": "key", "key": "left"},
                                       {"frame": 2, "action": "pads", "count": 2},
                                       {"frame": 2, "action": "padpress", "pad": "rightshoulder"},
                                       {"frame": 3, "action": "padaxis", "axis": "lefty", "value": -0.123456789},
                                       {"frame": 3, "action": "scroll", "notches": 0.3},
                                       {"frame": 3, "action": "screen", "width": 800, "height": 600}])",
                                   "rec.json", error);
    ASSERT_TRUE(script) << error;
    // Takes a list already in frame order, which ParseInputScript has seen to.
    feed.ScheduleSorted(*script);
    driver.RunFrames(3);
    feed.RemoveRecorder(recorder);
    // Fatal on a mismatch, since the loop below indexes the script by the position of what was
    // read back.
    ASSERT_EQ(heard.size(), script->size());
    nlohmann::json written = nlohmann::json::array();
    for (const ScriptedInput& in : heard) {
        written.push_back(InputEntryJson(in));
    }
    // Goes through text and back rather than handing the JSON value over, so the way numbers are
    // printed is tested too.
    auto read = ParseInputEntries(nlohmann::json::parse(written.dump()), "written", error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->size(), script->size());
    for (size_t i = 0; i < read->size(); ++i) {
        EXPECT_EQ(InputEntryJson((*read)[i]), InputEntryJson((*script)[i])) << i;
    }

    // Taken before the reset, which would otherwise leave nothing held to describe.
    const std::vector<ScriptedInput> state = feed.StateAsInputs();
    // A copy, unlike the reference used for the state afterwards: a reference would follow the
    // reset and compare the input with itself.
    const Input before = world.input();
    feed.ResetState();
    // Shows that the reset really let go, so the checks after the loop owe their result to the
    // applied entries.
    EXPECT_FALSE(world.input().GetMouseButton(0));
    for (const ScriptedInput& in : state) {
        feed.Apply(in);
    }
    const Input& after = world.input();
    EXPECT_TRUE(after.GetMouseButton(0));
    EXPECT_EQ(after.mousePosition(), before.mousePosition());
    EXPECT_TRUE(after.GetKey("left"));
    EXPECT_EQ(after.gamepadCount(), 2);
    EXPECT_TRUE(after.GetPadButton(GamepadButton::RightShoulder));
    EXPECT_EQ(after.leftStick(), before.leftStick());
    EXPECT_EQ(world.screen().width, 800);
}

TEST(InputFeedTest, HeldLiveInputIsOnlyHeardWhileScriptedInputStillApplies) {
    World world;
    InputFeed& feed = world.Service<InputFeed>();
    std::vector<std::string> heard;
    feed.SetHeldListener([&](const ScriptedInput& in) { heard.push_back(in.key); });
    ScriptedInput key;
    key.action = PointerAction::Key;
    key.key = "escape";
    feed.HoldLive(true);
    // Live is the path for real devices and Apply the one for scripts. While live input is held,
    // Live passes the entry to the listener and leaves the game's input alone, and Apply still
    // gets through. No frame is run here: both act at once.
    feed.Live(key);
    EXPECT_FALSE(world.input().GetKey("escape"));
    EXPECT_EQ(heard, std::vector<std::string>{"escape"});
    key.key = "a";
    feed.Apply(key);
    EXPECT_TRUE(world.input().GetKey("a"));
    feed.HoldLive(false);
    key.key = "b";
    // After the hold ends the same call reaches the input again.
    feed.Live(key);
    EXPECT_TRUE(world.input().GetKey("b"));
}

TEST(GamepadTest, StickDeadZoneIsRoundAndStretchesTheRest) {
    // The length is about 0.141, inside the radius of 0.2, so both axes become exactly zero.
    EXPECT_EQ(StickPastDeadZone({0.1f, 0.1f}, 0.2f), glm::vec2(0.0f));
    // What lies past the dead zone is stretched over the full range: (0.6 - 0.2) / (1 - 0.2) =
    // 0.5. Without that the stick would jump from 0 to 0.2 at the edge.
    EXPECT_NEAR(StickPastDeadZone({0.6f, 0.0f}, 0.2f).x, 0.5f, 1e-6f);
    // The corner has length 1.414, which is capped at 1 so that diagonals are no faster than
    // straight pushes.
    EXPECT_NEAR(glm::length(StickPastDeadZone({1.0f, 1.0f}, 0.2f)), 1.0f, 1e-6f);
    EXPECT_EQ(StickPastDeadZone({0.5f, 0.0f}, 0.0f), glm::vec2(0.5f, 0.0f));
    // Turning each button into its name and back also shows that no two buttons share a name.
    for (size_t b = 0; b < kGamepadButtons; ++b) {
        const auto button = static_cast<GamepadButton>(b);
        EXPECT_EQ(GamepadButtonNamed(GamepadButtonName(button)), button);
    }
}

}  // namespace

namespace {

// Wall-clock pacing keeps the fixed game step and spreads the frames over real time.
TEST(HeadlessDriverTest, WallClockPacingSpreadsFixedStepsOverRealTime) {
    World world;
    HeadlessDriver driver(world);
    // The steady clock cannot be set back while the test runs, so the measured span is not upset
    // by a change of the system time.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(driver.RunFrames(10, HeadlessDriver::Pacing::WallClock), 10u);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A lower bound alone: a busy machine may take longer, but finishing early would mean the
    // frames were not paced. The millisecond allows for rounding in the waits.
    EXPECT_GE(wall, 10 * driver.step() - 1e-3);
    // Game time is exactly ten steps, however long the run took in real time.
    EXPECT_NEAR(world.time().unscaledTime, 10 * driver.step(), 1e-9);
}

}  // namespace
