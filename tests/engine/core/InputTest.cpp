// The named axes and the extra mouse buttons, as the platform drivers feed them.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(Input, KeyAxesAddOppositeKeysToNothing) {
    struct Case {
        std::vector<std::string> held;
        float horizontal;
        float vertical;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{"a"}, -1, 0},
        {{"right"}, 1, 0},
        {{"a", "left"}, -1, 0},  // two keys for one side count once
        {{"a", "d"}, 0, 0},
        {{"w", "left"}, -1, 1},
        {{"s", "down", "up"}, 0, 0},
    };
    // Opposite sides are added: "s" and "down" together give -1, "up" gives +1, so the vertical
    // axis reads 0. Both axes are read each time, so a key that leaks into the wrong axis shows up
    // too.
    for (const Case& c : cases) {
        Input in;
        for (const std::string& k : c.held)
            in.KeyDown(k);
        SCOPED_TRACE(testing::PrintToString(c.held));
        EXPECT_EQ(in.GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(in.GetAxis("Vertical"), c.vertical);
    }
}

TEST(Input, MouseAxesFollowThisFramesMovementAndTheWheel) {
    Input in;
    // Gives the pointer a known place before the frame begins, so that the later moves are
    // measured from (100, 100).
    in.PointerMove({100, 100});
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f) << "no movement yet this frame";
    in.PointerMove({130, 90});
    in.PointerMove({150, 80});
    // Two moves take x from 100 to 150, so the axis covers 50 pixels and not just the last 20.
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 50 * Input::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -20 * Input::kMouseAxisPerPixel)
        << "y up: moving down is negative";
    in.Scroll(1);
    in.Scroll(0.5f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 1.5f * Input::kScrollAxisPerNotch)
        << "summed over the frame";
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(in.GetAxis("Mouse ScrollWheel"), 0.0f) << "the wheel does not carry over";
    // This move of 10 pixels comes before the press in the same frame, yet the axis reads 0
    // afterwards: the press drops it along with the jump to (400, 300).
    in.PointerMove({160, 80});
    in.PointerDown({400, 300});
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f) << "a touch that lands somewhere else is not a movement";
}

TEST(Input, RightAndMiddleButtonsAreTrackedApartFromTheTouch) {
    Input in;
    in.MouseButtonDown(1);
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_TRUE(in.GetMouseButton(1));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_EQ(in.touchCount(), 0) << "the right button is no touch";
    EXPECT_FALSE(in.GetMouseButton(2));
    // A new frame ends the "went down" state but not the held state, which lasts until the button
    // is released.
    in.BeginFrame();
    in.MouseButtonDown(1);  // a repeated press while held is no new press
    EXPECT_FALSE(in.GetMouseButtonDown(1));
    EXPECT_TRUE(in.GetMouseButton(1));
    in.MouseButtonUp(1);
    EXPECT_TRUE(in.GetMouseButtonUp(1));
    EXPECT_FALSE(in.GetMouseButton(1));
    in.BeginFrame();
    EXPECT_FALSE(in.GetMouseButtonUp(1));
    // Numbers below 0 or above 2 are ignored: the press leaves nothing held.
    for (int odd : {-1, 3, 7}) {
        in.MouseButtonDown(odd);
        EXPECT_FALSE(in.GetMouseButton(odd)) << odd;
    }
}

TEST(Input, AnUnknownAxisReadsZeroAndIsReportedOnce) {
    Input in;
    LogCapture capture;
    EXPECT_EQ(in.GetAxis("Jump"), 0.0f);
    // The second read returns 0 as well but adds no message, so reading a wrong name in every
    // frame does not flood the log.
    EXPECT_EQ(in.GetAxis("Jump"), 0.0f);
    EXPECT_EQ(capture.Count(LogLevel::Error, "input axis \"Jump\" is not defined"), 1);
}

}  // namespace
}  // namespace engine
