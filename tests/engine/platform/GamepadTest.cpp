// A game controller as SDL's virtual joystick: plugged in and out while the window runs, its
// buttons and sticks reach the game's input, and unplugging lets go of what it held.
#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define REEF_LEAK_CHECKED 1
#else
#define REEF_LEAK_CHECKED 0
#endif
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/InputFeed.h"
#include "engine/platform/WindowDriver.h"

namespace engine {
namespace {

class VirtualPad {
public:
    VirtualPad() {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
    }
    ~VirtualPad() { Unplug(); }
    bool ok() const { return joystick_ != nullptr; }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(value));
    }
    void Unplug() {
        if (joystick_ != nullptr) {
            SDL_JoystickClose(joystick_);
            joystick_ = nullptr;
            SDL_JoystickDetachVirtual(index_);
        }
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class GamepadWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
#if REEF_LEAK_CHECKED
        // SDL's joystick layer keeps strings in the device libraries it loads and unloads them at
        // exit, so the exit-time leak check blames unmapped addresses; our own leaks are the unit
        // tests' (as the journeys do with Mesa's drivers).
        __lsan_disable();
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // A hidden window never has the focus, and SDL passes pads on only to a focused one.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        WindowOptions options;
        options.visibility = WindowVisibility::Hidden;
        ASSERT_TRUE(window.Open(options)) << "the offscreen video driver gives every test a window";
    }
    void TearDown() override {
#if REEF_LEAK_CHECKED
        __lsan_enable();
#endif
    }
    void Frame() {
        window.RunFrame(0.02);
    }

    World world;
    WindowDriver window{world};
};

TEST_F(GamepadWindowTest, APadPluggedInWhilePlayingReachesTheInputAndLetsGoWhenPulledOut) {
    std::vector<ScriptedInput> heard;
    world.Service<InputFeed>().AddRecorder([&](const ScriptedInput& in) { heard.push_back(in); });
    Frame();
    EXPECT_FALSE(world.input().gamepadConnected());
    LogCapture capture;
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    Frame();
    EXPECT_EQ(world.input().gamepadCount(), 1);
    EXPECT_TRUE(capture.Contains("game controller connected"));

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 16384);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, -32767);  // pushed up: the game's y is up
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frame();
    const Input& in = world.input();
    EXPECT_TRUE(in.GetPadButtonDown(GamepadButton::A));
    EXPECT_NEAR(in.rightStick().x, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(in.rightStick().y, 1.0f);
    EXPECT_FLOAT_EQ(in.GetPadAxis(GamepadAxis::LeftTrigger), 1.0f);
    Frame();
    EXPECT_TRUE(in.GetPadButton(GamepadButton::A));
    EXPECT_FALSE(in.GetPadButtonDown(GamepadButton::A));

    // A resting stick's jitter is no input.
    heard.clear();
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 16384 + 20);
    Frame();
    EXPECT_TRUE(heard.empty());

    pad.Unplug();
    Frame();
    EXPECT_FALSE(in.gamepadConnected());
    EXPECT_FALSE(in.GetPadButton(GamepadButton::A));
    EXPECT_EQ(in.rightStick(), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(in.GetPadAxis(GamepadAxis::LeftTrigger), 0.0f);
    EXPECT_TRUE(capture.Contains("game controller disconnected"));
}

// While a replay holds the window's input back the pad is only heard; let go, the game gets
// the pad's state as it is then.
TEST_F(GamepadWindowTest, APadHeldBackDuringAReplayIsHandedBackAsItStands) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    Frame();
    InputFeed& feed = world.Service<InputFeed>();
    int heard = 0;
    feed.SetHeldListener([&](const ScriptedInput&) { ++heard; });
    feed.HoldLive(true);
    feed.ResetState();
    pad.Button(SDL_CONTROLLER_BUTTON_B, true);
    Frame();
    EXPECT_FALSE(world.input().GetPadButton(GamepadButton::B));
    EXPECT_GT(heard, 0);
    feed.HoldLive(false);
    feed.ResetState();
    Frame();
    EXPECT_EQ(world.input().gamepadCount(), 1);
    EXPECT_TRUE(world.input().GetPadButton(GamepadButton::B));
}

}  // namespace
}  // namespace engine
