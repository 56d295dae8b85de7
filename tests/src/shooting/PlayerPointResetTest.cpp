// Stand placement: the stage row's pointIndex picks the stand, once per load.

#include "src/shooting/PlayerPointReset.h"
#include "tests/src/shooting/WeaponFixture.h"

namespace reef::test {
namespace {

// Builds a row of stands under an inactive holder, activates it and checks which stand was taken
// as the exit point. The result is read from three places that must agree: the component, the game
// manager's point and the scene camera's yaw. Placement runs on activation, so the stage has to be
// set and the stands filled in before SetActive(true).
class PlayerPointResetTest : public WeaponTest {
protected:
    PlayerPointReset* MakeStands(int count) {
        engine::GameObject* holder = world->CreateGameObject("Stands");
        // Inactive before the component is added, so placement waits until the stand list is
        // complete.
        holder->SetActive(false);
        auto* reset = holder->AddComponent<PlayerPointReset>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* stand =
                world->CreateGameObject("stand" + std::to_string(i), holder->transform());
            // Stands differ in both place and yaw, so a wrong pick shows: stand 0 is at x 10 with
            // yaw 0, stand 1 at x 20 with yaw 30.
            stand->transform()->SetPosition(glm::vec3(10.0f * static_cast<float>(i + 1), 2, 0));
            stand->transform()->SetEulerAngles(glm::vec3(0, 30.0f * static_cast<float>(i), 0));
            reset->transforms.emplace_back(stand->transform());
        }
        return reset;
    }
};

TEST_F(PlayerPointResetTest, StageRowPicksTheStand) {
    struct Case {
        int stage;  // stages 1 and 2 of the shipped table stand at points 1 and 2
        int stands;
        int expectedStand;
        bool logged;
    };
    // A pointIndex counts from 1 and the list from 0: stage 2 has point 2, so it takes stand 1.
    // With a single stand that index is out of range, and stand 0 is used with an error logged.
    const Case cases[] = {
        {1, 3, 0, false}, {2, 3, 1, false}, {2, 1, 0, true},  // pointIndex past the scene's stands
        {0, 2, 0, true},                                      // no stage chosen
        {-1, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << ", " << c.stands << " stands");
        gm->nowLevel = c.stage;
        GameManager::SetCarriedLevel(c.stage);
        PlayerPointReset* reset = MakeStands(c.stands);
        // Opened after the stands are built, so the count covers the activation alone.
        engine::LogCapture log;
        reset->gameObject()->SetActive(true);
        engine::Transform* stand = reset->transforms[static_cast<size_t>(c.expectedStand)].get();
        EXPECT_TRUE(reset->hasin);
        EXPECT_EQ(reset->M_ExitPoint, stand->position());
        EXPECT_EQ(gm->point, stand->position());
        EXPECT_NEAR(sceneCamera->transform()->eulerAngles().y, stand->eulerAngles().y, 1e-3f);
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.logged);
        EXPECT_EQ(PlayerPointReset::instance(), reset);
        EXPECT_EQ(static_cast<IStandPoint*>(reset)->ExitPoint(), stand->position());
        // Removed at once, so the next case activates a fresh component as the instance.
        world->DestroyImmediate(reset->gameObject());
    }
}

TEST_F(PlayerPointResetTest, PlacesOncePerLoad) {
    gm->nowLevel = 1;
    PlayerPointReset* reset = MakeStands(2);
    reset->gameObject()->SetActive(true);
    const glm::vec3 first = reset->M_ExitPoint;
    // Moved before the second activation: a repeated placement would give x -50 instead of the
    // first 10.
    reset->transforms[0]->SetPosition(glm::vec3(-50, 0, 0));
    reset->gameObject()->SetActive(false);
    reset->gameObject()->SetActive(true);
    EXPECT_EQ(reset->M_ExitPoint, first);
}

TEST_F(PlayerPointResetTest, SceneWithoutStandsKeepsRunning) {
    gm->nowLevel = 1;
    PlayerPointReset* reset = MakeStands(0);
    engine::LogCapture log;
    reset->gameObject()->SetActive(true);
    EXPECT_GT(log.Count(engine::LogLevel::Error), 0);
    // No expectation follows; the point is that frames still run with an empty stand list.
    Frames(2);
}

}  // namespace
}  // namespace reef::test
