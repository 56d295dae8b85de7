/*
 * Drives rigid bodies through fixed 0.02 s frames and checks their motion against values worked
 * out by hand. The tests build bodies in the fixture's world, set fields or add pushes, run
 * frames, then read velocity and transform back. Pushes and field changes show up once a frame has
 * run, so the order is set up, run, check. Bodies in one test share that world and its clock, so
 * loops over cases destroy their body before the next one.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsTestWorld.h"

namespace {

using engine::ForceMode;
using engine::Rigidbody;
using physics_test::PhysicsWorld;

// Fifty of these steps make one second, which is why frame counts here are multiples of 50 where a
// duration matters.
constexpr double kStep = 0.02;

class RigidbodyTest : public PhysicsWorld {
protected:
    // The position is set before the component is added, so the body starts out where the test
    // wants it. No collider is attached; tests that need one add it themselves.
    Rigidbody* MakeBody(const glm::vec3& position) {
        engine::GameObject* go = world.CreateGameObject("body");
        go->transform()->SetPosition(position);
        return go->AddComponent<Rigidbody>();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.RunFrame(kStep);
        }
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityStepByStep) {
    Rigidbody* body = MakeBody({0, 100, 0});
    Run(50);
    // Velocity first, then position, every 1/50 s: y = -g dt^2 n (n + 1) / 2.
    const double n = 50;
    // With n = 50 this is 9.81 * 0.0004 * 1275 = 5.003. Moving before updating the velocity would
    // give 4.807 and the exact parabola 4.905, so the 1e-3 tolerance tells the integration orders
    // apart.
    const double expectedDrop = 9.81 * kStep * kStep * n * (n + 1) / 2;
    EXPECT_NEAR(body->transform()->position().y, 100 - expectedDrop, 1e-3);
    EXPECT_NEAR(body->velocity.y, -9.81 * kStep * n, 1e-3);
    EXPECT_NEAR(body->transform()->position().x, 0, 1e-6);
}

TEST_F(RigidbodyTest, BuoyancyAndDragShapeTheFall) {
    struct Case {
        const char* what;
        float buoyancy;
        float drag;
        float expectedVelocityY;  // after 10 seconds
    };
    // Buoyancy cancels that share of gravity: 1.5 leaves 0.5 * 9.81 upwards, which after 10 s is
    // 49.05.
    for (Case c : {
             Case{"sinks as in air", 0, 0, -98.1f},
             Case{"floats in place", 1, 0, 0},
             Case{"rises", 1.5f, 0, 49.05f},
             // With drag k the velocity settles where gravity and drag balance: g / k.
             Case{"sinks to a steady speed", 0, 2, -9.81f / 2},
             Case{"half buoyant, heavy drag", 0.5f, 5, -9.81f * 0.5f / 5},
         }) {
        SCOPED_TRACE(c.what);
        Rigidbody* body = MakeBody({0, 0, 0});
        body->buoyancy = c.buoyancy;
        body->drag = c.drag;
        // 500 frames are 10 s, long enough for the cases with drag to settle at their steady
        // speed.
        Run(500);
        EXPECT_NEAR(body->velocity.y, c.expectedVelocityY, 0.05f);
        // Exact comparison is fine because the value is a literal 0 from the table. Zero speed at
        // the end could still hide a drift, so the position is checked too.
        if (c.expectedVelocityY == 0) {
            EXPECT_NEAR(body->transform()->position().y, 0, 1e-4);
        }
        world.DestroyImmediate(body->gameObject());
    }
}

TEST_F(RigidbodyTest, FollowsScaledTime) {
    Rigidbody* body = MakeBody({0, 0, 0});
    body->useGravity = false;
    body->velocity = {1, 0, 0};
    world.time().timeScale = 0;
    Run(10);
    // Exact equality: at time scale 0 the body must not creep at all, even though it has a
    // velocity.
    EXPECT_EQ(body->transform()->position().x, 0);
    // Bullet time: a hundredth of the speed.
    world.time().timeScale = 0.01;
    // 50 frames * 0.02 s * 0.01 = 0.01 s of game time, so at speed 1 the body covers 0.01.
    Run(50);
    EXPECT_NEAR(body->transform()->position().x, 0.01f, 1e-5);
    world.time().timeScale = 1;
    // One full second at normal speed adds 1 to the 0.01 already covered.
    Run(50);
    EXPECT_NEAR(body->transform()->position().x, 1.01f, 1e-4);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedVelocityX;  // one step, force 10 on mass 2
    };
    // For force 10 on mass 2 the expected speeds are 0.1, 0.2, 5 and 10: mass divides in Force and
    // Impulse, and the time step multiplies in Force and Acceleration.
    for (Case c : {Case{ForceMode::Force, 10.0f / 2 * 0.02f}, Case{ForceMode::Acceleration, 10.0f * 0.02f},
                   Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* body = MakeBody({0, 0, 0});
        body->mass = 2;
        body->useGravity = false;
        body->AddForce({10, 0, 0}, c.mode);
        Run(1);
        EXPECT_NEAR(body->velocity.x, c.expectedVelocityX, 1e-5);
        // A push lasts one step only.
        Run(1);
        EXPECT_NEAR(body->velocity.x, c.expectedVelocityX, 1e-5);
        world.DestroyImmediate(body->gameObject());
    }
}

TEST_F(RigidbodyTest, ForceAtAPointTurnsTheBodyAboutItsCentre) {
    Rigidbody* body = MakeBody({0, 0, 0});
    AddSphere({0, 0, 0}, 0.5f, "shell", body->transform());
    body->useGravity = false;
    body->angularDrag = 0;
    // Pushed along +z at a point above the centre: pitches forward, about +x.
    body->AddForceAtPosition({0, 0, 10}, {0, 0.5f, 0}, ForceMode::Impulse);
    Run(1);
    EXPECT_NEAR(body->velocity.z, 10.0f, 1e-4);
    // The lever arm (0, 0.5, 0) crossed with the push (0, 0, 10) gives a torque of (5, 0, 0), so x
    // alone may be non-zero.
    EXPECT_GT(body->angularVelocity.x, 0.0f);
    EXPECT_NEAR(body->angularVelocity.y, 0.0f, 1e-5);
    EXPECT_NEAR(body->angularVelocity.z, 0.0f, 1e-5);
    // The spin is capped.
    EXPECT_LE(glm::length(body->angularVelocity), body->maxAngularVelocity + 1e-4f);
    Run(10);
    glm::vec3 up = body->transform()->up();
    EXPECT_GT(up.z, 0.1f) << "the top turns towards +z";

    // The same push at the centre moves without turning.
    Rigidbody* other = MakeBody({5, 0, 0});
    other->useGravity = false;
    other->AddForceAtPosition({0, 0, 10}, {5, 0, 0}, ForceMode::Impulse);
    Run(1);
    // The point is in world space: it equals the body's position, so the lever arm is zero and the
    // spin must be exactly zero.
    EXPECT_EQ(other->angularVelocity, glm::vec3(0));
    EXPECT_NEAR(other->velocity.z, 10.0f, 1e-4);

    // A small torque on a known inertia: dw = torque / inertia * dt.
    Rigidbody* spun = MakeBody({-5, 0, 0});
    spun->useGravity = false;
    spun->angularDrag = 0;
    spun->SetInertiaTensor({2, 2, 2});
    spun->AddTorque({0, 1, 0});
    Run(1);
    // Torque 1 over inertia 2 for 0.02 s gives 0.01.
    EXPECT_NEAR(spun->angularVelocity.y, 0.5f * 0.02f, 1e-6);
}

TEST_F(RigidbodyTest, KinematicAndDisabledBodiesStayPut) {
    Rigidbody* kinematic = MakeBody({0, 0, 0});
    kinematic->isKinematic = true;
    kinematic->AddForce({100, 0, 0}, ForceMode::Impulse);
    Rigidbody* disabled = MakeBody({1, 0, 0});
    disabled->SetEnabled(false);
    Run(10);
    EXPECT_EQ(kinematic->transform()->position(), glm::vec3(0));
    EXPECT_EQ(disabled->transform()->position(), glm::vec3(1, 0, 0));
    // A kinematic body drops pushes rather than saving them for later.
    kinematic->isKinematic = false;
    kinematic->useGravity = false;
    Run(1);
    EXPECT_EQ(kinematic->velocity, glm::vec3(0));
    // Two bodies exist, yet one is counted: the disabled one is not in the simulation.
    EXPECT_EQ(physics.bodyCount(), 1u);
}

TEST_F(RigidbodyTest, CollidersRideOnTheFallingBody) {
    engine::GameObject* fish = world.CreateGameObject("fish");
    fish->transform()->SetPosition({0, 10, 0});
    AddSphere({0, 0, 0}, 0.5f, "body", fish->transform());
    auto* body = fish->AddComponent<Rigidbody>();
    body->drag = 1;
    Run(50);
    float y = fish->transform()->position().y;
    // Sets up the last check: with the centre below 9 the top of the sphere is below 9.5, so a ray
    // at the old height of 10 has to miss.
    ASSERT_LT(y, 9.0f);
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, y, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody.get(), body);
    // The ray starts 10 in front of the centre and meets the sphere's surface 0.5 earlier.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
    EXPECT_FALSE(physics.Raycast({0, 10, -10}, {0, 0, 1}));
}

TEST_F(RigidbodyTest, BadMassIsReportedAndTreatedAsOne) {
    engine::LogCapture log;
    Rigidbody* body = MakeBody({0, 0, 0});
    body->mass = 0;
    body->useGravity = false;
    body->AddForce({3, 0, 0}, ForceMode::Impulse);
    body->AddForce({3, 0, 0}, ForceMode::Impulse);
    Run(1);
    // Two impulses of 3 on a mass taken as 1 add up to 6. The error is expected once, although two
    // pushes met the bad mass.
    EXPECT_NEAR(body->velocity.x, 6.0f, 1e-5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "mass 0"), 1);

    body->AddForce({NAN, 0, 0});
    Run(1);
    // The NaN push is dropped whole; had it been added, the velocity would be NaN and this
    // comparison would fail.
    EXPECT_NEAR(body->velocity.x, 6.0f, 1e-5);
    EXPECT_TRUE(log.Contains("not a number"));
}

}  // namespace
