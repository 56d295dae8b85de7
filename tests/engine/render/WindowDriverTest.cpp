// The window driver turns SDL events into the game's input: the mouse is the
// first touch with y measured from the bottom, quit and focus reach listeners.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/platform/WindowDriver.h"

namespace engine {
namespace {

class WindowDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        log::SetPrinting(false);
        driver_ = std::make_unique<WindowDriver>(world_);
        WindowOptions options;
        options.width = 320;
        options.height = 180;
        options.visibility = WindowVisibility::Hidden;
        if (!driver_->Open(options)) {
            GTEST_SKIP() << "no SDL window can be made here (SDL_VIDEODRIVER="
                         << std::getenv("SDL_VIDEODRIVER") << ")";
        }
        window_ = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    }
    void TearDown() override {
        driver_.reset();
        log::SetPrinting(true);
    }
    void Push(SDL_Event e) {
        e.button.windowID = window_;
        SDL_PushEvent(&e);
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.windowID = window_;
            SDL_PushEvent(&e);
            return;
        }
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }

    World world_;
    std::unique_ptr<WindowDriver> driver_;
    Uint32 window_ = 0;
};

TEST_F(WindowDriverTest, MouseIsTheFirstTouchWithYFromTheBottom) {
    EXPECT_EQ(world_.screen().width, 320);
    EXPECT_EQ(world_.screen().height, 180);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 30);
    world_.RunFrame(0.02);
    Input& in = world_.input();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), glm::vec2(100, 150)) << "30 from the top of 180 is 150 from the bottom";
    EXPECT_EQ(in.touchCount(), 1);
    Mouse(SDL_MOUSEMOTION, 120, 40);
    world_.RunFrame(0.02);
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.mousePosition(), glm::vec2(120, 140));
    Mouse(SDL_MOUSEBUTTONUP, 120, 40);
    world_.RunFrame(0.02);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
}

TEST_F(WindowDriverTest, RightButtonAndWheelReachTheInput) {
    Input& in = world_.input();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    Push(e);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = window_;
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0f;
    SDL_PushEvent(&wheel);
    world_.RunFrame(0.02);
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_FALSE(in.GetMouseButton(0)) << "the right button is no touch";
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), Input::kScrollAxisPerNotch);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: the same turn reads the same
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1.0f;
    SDL_PushEvent(&wheel);
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    world_.RunFrame(0.02);
    EXPECT_TRUE(in.GetMouseButtonUp(1));
    EXPECT_FALSE(in.GetMouseButton(1));
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), Input::kScrollAxisPerNotch);
}

TEST_F(WindowDriverTest, KeysTextQuitAndFocusReachTheGame) {
    std::vector<ApplicationNotice> heard;
    int id = driver_->AddListener([&](ApplicationNotice e) { heard.push_back(e); });
    std::vector<std::string> typed;
    driver_->SetTextListener([&](const std::string& text, const std::string& key) {
        typed.push_back(key.empty() ? text : "<" + key + ">");
    });

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    key.key.windowID = window_;
    SDL_PushEvent(&key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = window_;
    SDL_strlcpy(text.text.text, "鱼", sizeof text.text.text);
    SDL_PushEvent(&text);
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_BACKSPACE;
    back.key.windowID = window_;
    SDL_PushEvent(&back);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    focus.window.windowID = window_;
    SDL_PushEvent(&focus);
    world_.RunFrame(0.02);
    EXPECT_TRUE(world_.input().GetKeyDown("space"));
    EXPECT_EQ(typed, (std::vector<std::string>{"鱼", "<backspace>"}));
    EXPECT_FALSE(world_.quitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    world_.RunFrame(0.02);
    EXPECT_TRUE(world_.quitRequested());
    ASSERT_GE(heard.size(), 2U);
    EXPECT_NE(std::find(heard.begin(), heard.end(), ApplicationNotice::FocusLost), heard.end());
    EXPECT_EQ(heard.back(), ApplicationNotice::Quit);

    driver_->RemoveListener(id);
    SDL_PushEvent(&quit);
    heard.clear();
    world_.RunFrame(0.02);
    EXPECT_TRUE(heard.empty()) << "a removed listener hears nothing";
}

// The view's scale adapts to what the real-time loop reports; a loop that reported nothing would
// leave the scale where it started however slow the frames were.
TEST_F(WindowDriverTest, ADrawnFrameReportsItsOwnLength) {
    world_.time().lastFrameWorkSeconds = 0;
    EXPECT_EQ(driver_->Run(1), 1U);
    EXPECT_GT(world_.time().lastFrameWorkSeconds, 0.0);
    EXPECT_LT(world_.time().lastFrameWorkSeconds, 10.0);
}

// Stands in for the renderer, which presents as soon as it has drawn.
struct PresentAfterDrawing : IFrameSystem {
    WindowDriver* driver = nullptr;
    void RunPhase(World&) override { driver->Present(); }
};

// Notes at the end of its first frame whether that frame's picture was on screen already.
struct EndOfFrameWatch : Component {
    const int* shown = nullptr;
    int shownAtEndOfFrame = -1;
    Routine Watch() {
        co_await WaitForEndOfFrame();
        shownAtEndOfFrame = *shown;
    }
};

// The end of a frame (a scene switch, the destroy queue) waits for nobody: the picture is shown as
// soon as it is drawn, once, and a frame nobody presented is still shown when it ends.
TEST_F(WindowDriverTest, AFrameIsShownAsSoonAsItIsDrawn) {
    int shown = 0;
    driver_->firstShown = [&shown] { ++shown; };
    auto* watch = world_.CreateGameObject("watch")->AddComponent<EndOfFrameWatch>();
    watch->shown = &shown;
    watch->StartCoroutine(watch->Watch());
    PresentAfterDrawing presenter;
    presenter.driver = driver_.get();
    world_.AddSystem(FramePhase::Render, &presenter);
    driver_->RunFrame(0.02);
    EXPECT_EQ(watch->shownAtEndOfFrame, 1);
    driver_->Present();
    driver_->RunFrame(0.02);
    EXPECT_EQ(shown, 1) << "the first picture is announced once";
    world_.RemoveSystem(FramePhase::Render, &presenter);
    driver_->RunFrame(0.02);
    driver_->Present();
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace engine
