// Turning the view by dragging, its limits, the edge push, the tuning texts and the death tilt.

#include <cmath>

#include "src/shooting/CameraControl.h"
#include "tests/src/shooting/WeaponFixture.h"

namespace reef::test {
namespace {

// Yaw turns the rig that carries CameraControl and pitch turns the arms below it, so the two
// angles are read from different transforms. The gun camera hangs under the arms and follows both.
class CameraControlTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        engine::GameObject* rig = world->CreateGameObject("Rig", sceneCamera->transform());
        // Kept inactive until arms is assigned, because the component does its setup on the first
        // enable and looks for the gun camera there.
        rig->SetActive(false);
        arms = world->CreateGameObject("Arms", rig->transform());
        gunCamera = world->CreateGameObject("GunCamera", arms->transform());
        aim = rig->AddComponent<CameraControl>();
        aim->arms = arms;
        rig->SetActive(true);
        Frames(1);
    }

    // Euler angles may be read back as 0 to 360, so a turn of -25 can arrive as 335. ClampAngle
    // gives it its sign again before it is compared.
    float Yaw() const { return CameraControl::ClampAngle(aim->transform()->localEulerAngles().y); }
    float Pitch() const { return CameraControl::ClampAngle(arms->transform()->localEulerAngles().x); }

    engine::GameObject* arms = nullptr;
    engine::GameObject* gunCamera = nullptr;
    CameraControl* aim = nullptr;
};

// Angles above 180 lose a full turn: 181 becomes -179 and 335 becomes -25. Exactly 180 stays
// positive.
TEST(ClampAngleTest, SignsAnglesAbove180) {
    const std::pair<float, float> cases[] = {{0, 0},     {25, 25},        {180, 180}, {181, -179},
                                             {335, -25}, {359.5f, -0.5f}, {360, 0}};
    for (auto [in, out] : cases) {
        EXPECT_FLOAT_EQ(CameraControl::ClampAngle(in), out) << in;
    }
}

TEST_F(CameraControlTest, FirstEnableSetsLimitsAndFindsTheGunCamera) {
    EXPECT_FLOAT_EQ(aim->minXValue, -25);
    EXPECT_FLOAT_EQ(aim->maxXValue, 25);
    EXPECT_FLOAT_EQ(aim->minYValue, -45);
    EXPECT_FLOAT_EQ(aim->maxYValue, 45);
    EXPECT_FLOAT_EQ(aim->rotSpeedScalar, 0.1f);
    EXPECT_EQ(aim->M_GunCamear.get(), gunCamera->transform());
}

TEST_F(CameraControlTest, EdgeZonesAreTheOuterFifths) {
    // The scene camera draws to the 1280-pixel-wide screen.
    struct Case {
        float x;
        bool inZone;
        bool left;
    };
    // A fifth of 1280 is 256, so the left zone ends at 256 and the right one starts at 1280 - 256
    // = 1024, both borders included.
    const Case cases[] = {{0, true, true},      {256, true, true},   {257, false, false}, {640, false, false},
                          {1023, false, false}, {1024, true, false}, {1280, true, false}};
    for (const Case& c : cases) {
        // Starting from the opposite value proves that the call writes left in every case, even
        // between the zones, where it reports false.
        bool left = !c.left;
        EXPECT_EQ(aim->InMoveZone(c.x, left), c.inZone) << c.x;
        EXPECT_EQ(left, c.left) << c.x;
    }
}

TEST_F(CameraControlTest, FingerAtASideEdgeKeepsTurningUpToTheCap) {
    struct Case {
        float x;
        float sign;
    };
    // 50 lies in the left zone and 1230 in the right one, so a still finger pushes the view in
    // opposite directions.
    for (const Case& c : {Case{50, -1}, Case{1230, 1}}) {
        SCOPED_TRACE(c.x);
        // Without smoothing the push alone builds up, and stops at 150.
        aim->recoverTime = 0;
        aim->currentXSpeed = 0;
        Press({c.x, 400});
        Frames(200);
        // The frame that reaches the cap may step slightly over it, so up to 151.5 passes; the
        // small extra term absorbs float rounding.
        EXPECT_GE(std::abs(aim->currentXSpeed), 150.0f - 1e-3f);
        EXPECT_LE(std::abs(aim->currentXSpeed), 151.5f + 1e-3f);
        EXPECT_EQ(std::signbit(aim->currentXSpeed), c.sign < 0);
        // With smoothing toward the still finger the push settles at a tenth of that.
        aim->recoverTime = 5;
        Frames(200);
        EXPECT_NEAR(aim->currentXSpeed, c.sign * 15.0f, 0.1f);
        // Lifting the finger ends this push, so the other side starts with a fresh press.
        Release({c.x, 400});
    }
}

// The finger moves 8 pixels right and 4 up per frame, from (640, 360) to (720, 400). It stays
// between the edge zones, so the turn comes from dragging alone.
TEST_F(CameraControlTest, DraggingTurnsAndReleasingStopsAtOnce) {
    Press({640, 360});
    for (int i = 1; i <= 10; ++i) {
        driver->Move({640.0f + 8.0f * static_cast<float>(i), 360.0f + 4.0f * static_cast<float>(i)});
        Frames(1);
    }
    EXPECT_GT(Yaw(), 0.0f);    // finger moving right turns right
    EXPECT_LT(Pitch(), 0.0f);  // finger moving up raises the view
    Release({720, 400});
    // Exact zeros are expected: any speed left over would let the view drift on after the finger
    // is gone.
    EXPECT_EQ(aim->currentXSpeed, 0.0f);
    EXPECT_EQ(aim->currentYSpeed, 0.0f);
    const float yaw = Yaw();
    const float pitch = Pitch();
    Frames(10);
    // Re-reading the angles each frame may move them by rounding, never by turning.
    EXPECT_NEAR(Yaw(), yaw, 1e-4f);
    EXPECT_NEAR(Pitch(), pitch, 1e-4f);
}

// Both angles are set beyond their limits by hand, and a single frame must bring them back. A
// pitch of 30 returns to 25 and a yaw of 60 to 45.
TEST_F(CameraControlTest, OvershootIsPulledJustInsideTheLimit) {
    struct Case {
        float pitch, yaw;
        float pitchAfter, yawAfter;
    };
    const Case cases[] = {
        {30, 0, 25, 0},    // pitch over the top
        {-30, 0, -25, 0},  // and under the bottom
        {0, 60, 0, 45},    // yaw past the right limit
        {0, -60, 0, -45},  // and the left one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pitch << " " << c.yaw);
        arms->transform()->SetLocalEulerAngles(glm::vec3(c.pitch, 0, 0));
        aim->transform()->SetLocalEulerAngles(glm::vec3(0, c.yaw, 0));
        // A finger dragging meanwhile does not turn the view in the pulled-back frame.
        aim->currentXSpeed = aim->currentYSpeed = 0;
        Frames(1);
        EXPECT_NEAR(Pitch(), c.pitchAfter, 1e-3f);
        EXPECT_NEAR(Yaw(), c.yawAfter, 1e-3f);
        // No tolerance here, unlike the checks above: the pitch may not rest outside the limit
        // even by a rounding error.
        EXPECT_LE(Pitch(), aim->maxXValue);
        EXPECT_GE(Pitch(), aim->minXValue);
    }
}

// With a time scale of 0 the scaled frame time is 0 as well. A speed divided by it would become
// infinite or NaN, and a NaN that reached the angles would stay there after time resumes.
TEST_F(CameraControlTest, PausedTimeLeavesTheSpeedsFinite) {
    world->time().timeScale = 0;
    Press({640, 360});
    driver->Move({700, 380});
    Frames(3);
    EXPECT_TRUE(std::isfinite(aim->currentXSpeed));
    EXPECT_TRUE(std::isfinite(aim->currentYSpeed));
    world->time().timeScale = 1;
    Frames(1);
    EXPECT_TRUE(std::isfinite(Yaw()));
    EXPECT_TRUE(std::isfinite(Pitch()));
}

TEST_F(CameraControlTest, TuningTextsSetNumbersOnly) {
    using Setter = void (CameraControl::*)(const std::string&);
    struct Field {
        Setter set;
        float CameraControl::*value;
    };
    const Field fields[] = {{&CameraControl::SetRecoverSpeed, &CameraControl::recoverTime},
                            {&CameraControl::SetMinXValue, &CameraControl::minXValue},
                            {&CameraControl::SetMaxXValue, &CameraControl::maxXValue},
                            {&CameraControl::SetMinYValue, &CameraControl::minYValue},
                            {&CameraControl::SetMaxYValue, &CameraControl::maxYValue},
                            {&CameraControl::SetMoveScale, &CameraControl::rotSpeedScalar}};
    // Surrounding spaces are allowed, but the whole text must be a finite number. std::stof alone
    // would read "3x" as 3 and accept "nan", so the setters have to be stricter than that.
    const std::pair<const char*, bool> texts[] = {{"12.5", true}, {" 7 ", true}, {"-3", true},
                                                  {"abc", false}, {"", false},   {"3x", false},
                                                  {"nan", false}};
    for (const Field& f : fields) {
        for (auto [text, accepted] : texts) {
            SCOPED_TRACE(text);
            // None of the accepted texts means 1, so this start value shows both that a good text
            // was stored and that a bad one changed nothing.
            aim->*f.value = 1.0f;
            (aim->*f.set)(text);
            if (accepted) {
                EXPECT_FLOAT_EQ(aim->*f.value, std::stof(text));
            } else {
                EXPECT_FLOAT_EQ(aim->*f.value, 1.0f);
            }
        }
    }
}

TEST_F(CameraControlTest, TheDeathTiltKeyIsADeveloperKey) {
    gm->CantMoveScreen = true;  // so only the tilt can move the view
    // Presses G in the next frame and lets go one frame later. The 60 frames are 1.2 s, enough for
    // the one-second tilt to finish if the key started it.
    auto pressG = [&] {
        driver->Schedule({world->time().frameCount + 1, engine::PointerAction::Key, {}, "g", {}});
        driver->Schedule({world->time().frameCount + 2, engine::PointerAction::KeyUp, {}, "g", {}});
        Frames(60);
    };
    pressG();
    EXPECT_NEAR(CameraControl::ClampAngle(aim->transform()->localEulerAngles().x), 0.0f, 1e-3f)
        << "a player's G does not end the stage";
    // Switched on after the component has started, so the setting must be looked up when the key
    // is pressed and not once at the beginning.
    world->Service<engine::Environment>().settings.Set("devKeys", true);
    pressG();
    EXPECT_NEAR(CameraControl::ClampAngle(aim->transform()->localEulerAngles().x), -58.0f, 0.5f);
}

TEST_F(CameraControlTest, DeathTiltRunsTheActionAfterOneSecond) {
    // The attack that starts the tilt also freezes turning.
    gm->CantMoveScreen = true;
    int done = 0;
    aim->GameExit([&] { ++done; });
    // At 50 frames a second this is 0.9 s, just before the action is due; the ten frames after it
    // bring the time to 1.1 s.
    Frames(45);
    EXPECT_EQ(done, 0);
    Frames(10);
    // Once and not once per frame: the frames that follow the end of the tilt must not run the
    // action again.
    EXPECT_EQ(done, 1);
    // The tilt turns the rig itself about x, the transform that otherwise carries the yaw, and not
    // the arms that carry the pitch.
    EXPECT_NEAR(CameraControl::ClampAngle(aim->transform()->localEulerAngles().x), -58.0f, 0.05f);
    EXPECT_NEAR(gunCamera->transform()->localPosition().z, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace reef::test
