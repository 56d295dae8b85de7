/*
 * Checks how controller documents are read into layers, states, transitions, events and
 * parameters. The tests load fixture files through the world's AnimatorControllers service, which
 * gets them from Resources and hands out one shared controller per path, or parse a JSON value
 * directly. Between them they separate three outcomes: a sound file is read whole, a file with bad
 * entries keeps the good ones and logs the rest, and an unreadable one gives null.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimatorControllers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

// Members are built in the order they are declared: the world first, because the resources and the
// service reference both come from it. The constructor's body runs after all of them, so the
// resources exist when they are handed over.
class AnimatorControllerTest : public ::testing::Test {
protected:
    AnimatorControllerTest() { world.SetResources(&resources); }
    World world;
    // Controller files by resource path ("Animators/Fish"), under tests/fixtures/anim.
    Resources resources{world, {REEF_TEST_FIXTURES "/anim"}};
    AnimatorControllers& controllers = world.Service<AnimatorControllers>();
};

TEST_F(AnimatorControllerTest, ReadsStatesTransitionsAndEvents) {
    auto weapon = controllers.Load("Animators/Weapon");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(controllers.Load("Animators/Weapon"), weapon) << "read once, shared";
    ASSERT_EQ(weapon->layers().size(), 1u);
    const AnimatorLayerDef& layer = weapon->layers()[0];
    EXPECT_EQ(layer.name, "Base Layer");
    EXPECT_EQ(layer.states[static_cast<size_t>(layer.defaultState)].name, "Idle");
    // States are referred to by index into the layer's list, both by defaultState and by
    // FindState.
    const AnimatorStateDef& shoot = layer.states[static_cast<size_t>(layer.FindState("AimShoot"))];
    EXPECT_EQ(shoot.length, 0.4f);
    EXPECT_FALSE(shoot.loop);
    EXPECT_EQ(shoot.clip, "AimShoot") << "a state's clip is named after it unless given";
    ASSERT_EQ(shoot.events.size(), 2u);
    EXPECT_EQ(shoot.events[0].function, "PlayWeaponFireAudio") << "events are kept in time order";
    EXPECT_EQ(layer.transitions.size(), 6u);

    auto fish = controllers.Load("Animators/Fish");
    ASSERT_NE(fish, nullptr);
    const auto& transitions = fish->layers()[0].transitions;
    ASSERT_FALSE(transitions.empty());
    EXPECT_EQ(transitions[0].from, -1) << "any-state transitions are tried first";
    EXPECT_EQ(fish->parameters()[static_cast<size_t>(fish->FindParameter("flyspeed"))].defaultValue, 1.0f);
}

TEST_F(AnimatorControllerTest, BadEntriesAreLoggedWithWhereAndSkipped) {
    // Opened before the load, since the problems are logged while the file is read.
    LogCapture log;
    auto broken = controllers.Load("Animators/Broken");
    ASSERT_NE(broken, nullptr) << "what can be read is kept";
    // Parameters: the duplicate and the unknown type go, the first "go" stays.
    ASSERT_EQ(broken->parameters().size(), 1u);
    EXPECT_EQ(broken->parameters()[0].type, AnimatorParameterType::Trigger);
    // Messages number the entries as written in the file, from 0, so the one kept is parameter 0.
    EXPECT_TRUE(log.Contains("Animators/Broken parameter 1"));
    EXPECT_TRUE(log.Contains("Animators/Broken parameter 2"));

    const AnimatorLayerDef& layer = broken->layers()[0];
    ASSERT_EQ(layer.states.size(), 2u) << "the second \"Start\" is dropped";
    EXPECT_EQ(layer.states[0].length, 1.0f) << "a zero length falls back to 1 s";
    EXPECT_EQ(layer.states[1].length, 1.0f) << "a length that is no number keeps the default";
    ASSERT_EQ(layer.states[1].events.size(), 1u) << "an event without a function is dropped";
    EXPECT_EQ(layer.states[1].events[0].time, 1.0f) << "an event past the pass is clamped into it";
    EXPECT_TRUE(log.Contains("layer 0 state 2 event 1"));
    // A default state that names no state falls back to the first one.
    EXPECT_EQ(layer.defaultState, 0);
    EXPECT_TRUE(log.Contains("defaultState \"Nowhere\""));

    // Only the last transition is sound.
    ASSERT_EQ(layer.transitions.size(), 1u);
    // The file's transition 4 is element 0 here, as the four before it were dropped. Its target is
    // an index into the states that were kept.
    EXPECT_EQ(layer.transitions[0].to, 1);
    for (const char* where : {"transition 0", "transition 1", "transition 2", "transition 3"}) {
        EXPECT_TRUE(log.Contains(where)) << where;
    }
    EXPECT_FALSE(log.Contains("transition 4"));
}

TEST_F(AnimatorControllerTest, UnreadableDocumentsGiveNoController) {
    LogCapture log;
    EXPECT_EQ(controllers.Load("Animators/NotJson"), nullptr);
    EXPECT_EQ(controllers.Load("Animators/Missing"), nullptr);
    EXPECT_EQ(controllers.Load("Animators/Missing"), nullptr);
    // Both errors come from the first load. The second adds none, so a failure is remembered just
    // as a success is.
    EXPECT_EQ(log.Count(LogLevel::Error, "Animators/Missing"), 2)
        << "a missing file is reported once, not per use";
    EXPECT_EQ(AnimatorController::Parse(nlohmann::json::array(), "inline"), nullptr);

    // An object without layers still gives a controller, an empty one with the problem logged,
    // whereas a root that is no object gives null.
    auto empty = AnimatorController::Parse(nlohmann::json::object(), "inline");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->layers().empty());
    EXPECT_TRUE(log.Contains("inline: \"layers\""));
}

}  // namespace
}  // namespace engine
