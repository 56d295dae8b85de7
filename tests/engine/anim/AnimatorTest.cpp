#include "engine/anim/Animator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

constexpr double kStep = 1.0 / 50;

// Hears the animation events of its object, as the weapon and the fish-bowl fish do.
struct EventLog : Component, IAnimationEventReceiver {
    struct Heard {
        std::string function;
        float value;
    };
    std::vector<Heard> heard;
    std::function<void(std::string_view, float)> onEvent;

    void OnAnimationEvent(std::string_view function, float value) override {
        heard.push_back({std::string(function), value});
        if (onEvent) {
            onEvent(function, value);
        }
    }
    int Count(std::string_view function) const {
        int n = 0;
        for (const Heard& h : heard) {
            n += h.function == function ? 1 : 0;
        }
        return n;
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() { world.SetResources(&resources); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.RunFrame(kStep);
        }
    }
    Animator* Make(const char* controller, EventLog** events = nullptr) {
        GameObject* go = world.CreateGameObject("body");
        EventLog* log = go->AddComponent<EventLog>();
        if (events != nullptr) {
            *events = log;
        }
        auto* animator = go->AddComponent<Animator>();
        animator->SetController(controller);
        return animator;
    }
    static std::string State(const Animator* a, int layer = 0) {
        return a->GetCurrentAnimatorStateInfo(layer).name;
    }
    static float Time(const Animator* a, int layer = 0) {
        return a->GetCurrentAnimatorStateInfo(layer).normalizedTime;
    }

    World world;
    // Controller files by resource path ("Animators/Fish"), under tests/fixtures/anim.
    Resources resources{world, {REEF_TEST_FIXTURES "/anim"}};
};

TEST_F(AnimatorTest, StartsInTheDefaultStatesAndNamesThem) {
    Animator* a = Make("Animators/Fish");
    ASSERT_TRUE(a->hasController());
    EXPECT_EQ(a->layerCount(), 2);
    AnimatorStateInfo base = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(base.IsName("Idle"));
    EXPECT_TRUE(base.IsName("Base Layer.Idle"));
    EXPECT_FALSE(base.IsName("Shell.Idle"));
    EXPECT_FALSE(base.IsName("Idl"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Shell.Closed"));
    EXPECT_EQ(a->GetFloat("flyspeed"), 1.0f) << "parameters start at their defaults";

    // From a document, the way prefabs carry it.
    RegisterAnimTypes(world.registry());
    GameObject* gun = world.InstantiateDocument(
        Json::parse(R"({"name": "gun", "components": [{"type": "Animator", "controller": "Animators/Weapon",
                                                        "speed": 2}]})"));
    auto* fromDoc = gun->GetComponent<Animator>();
    ASSERT_NE(fromDoc, nullptr);
    EXPECT_EQ(fromDoc->speed, 2.0f);
    EXPECT_EQ(State(fromDoc), "Idle");
    GameObject* copy = world.Instantiate(gun);
    EXPECT_EQ(copy->GetComponent<Animator>()->controllerPath(), "Animators/Weapon");
    EXPECT_TRUE(copy->GetComponent<Animator>()->hasController());
}

TEST_F(AnimatorTest, NormalisedTimeFollowsScaledTimeAndSpeed) {
    Animator* a = Make("Animators/Weapon");
    a->SetBool("Aim", true);
    a->Play("Aim", 0, 0);  // 0.5 s, not looping
    Frames(10);
    EXPECT_NEAR(Time(a), 0.4f, 1e-4f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    Frames(40);
    EXPECT_NEAR(Time(a), 2.0f, 1e-4f) << "a non-looping state's time goes on past 1";
    EXPECT_EQ(State(a), "Aim");

    a->SetBool("Aim", false);
    a->Play("Reload", 0, 0);
    a->speed = 2;  // reloads play at double speed
    Frames(10);
    EXPECT_NEAR(Time(a), 0.4f, 1e-4f);
    world.time().timeScale = 0;
    Frames(10);
    EXPECT_NEAR(Time(a), 0.4f, 1e-4f) << "a paused game holds the animator";
    world.time().timeScale = 1;
    Frames(15);
    EXPECT_EQ(State(a), "Idle") << "the reload ended at its exit time";
    a->speed = 1;
    Frames(150);  // Idle loops: 1 s a pass
    EXPECT_EQ(State(a), "Idle");
    EXPECT_NEAR(Time(a), 3.0f, 1e-3f) << "a looping state counts its passes";
}

TEST_F(AnimatorTest, TransitionsOnConditionsAndExitTimes) {
    Animator* a = Make("Animators/Weapon");
    a->SetBool("Aim", true);
    Frames(1);
    EXPECT_EQ(State(a), "Aim");
    a->SetBool("Aim", false);
    Frames(1);
    EXPECT_EQ(State(a), "Back");
    Frames(24);
    EXPECT_EQ(State(a), "Back");
    Frames(1);  // 25 steps of 1/50 s make the half second just short of 1.0: still reached
    EXPECT_EQ(State(a), "Idle");

    // Of two exit-time transitions the first whose conditions hold wins.
    a->SetBool("Aim", true);
    a->Play("AimShoot", 0, 0);
    Frames(20);
    EXPECT_EQ(State(a), "Aim");
    a->SetBool("Aim", false);
    a->Play("AimShoot", 0, 0);
    Frames(20);
    EXPECT_EQ(State(a), "Idle");

    // A looping state offers its exit once per pass: a trigger set after the
    // exit point waits for the next pass.
    Animator* fish = Make("Animators/Fish");
    fish->Play("Fast", 0, 0);  // 1 s a pass, exit at 0.5 with "backtofly"
    Frames(35);
    fish->SetTrigger("backtofly");
    Frames(39);
    EXPECT_EQ(State(fish), "Fast");
    Frames(1);
    EXPECT_EQ(State(fish), "Swim");

    // Float and int conditions together.
    fish->SetFloat("flyspeed", 0.05f);
    Frames(2);
    EXPECT_EQ(State(fish), "Swim");
    fish->SetInteger("mood", 2);
    Frames(1);
    EXPECT_EQ(State(fish), "Drift");

    // Layers run side by side.
    fish->SetBool("isopen", true);
    Frames(1);
    EXPECT_EQ(State(fish, 1), "Open");
    EXPECT_EQ(State(fish, 0), "Drift");
}

TEST_F(AnimatorTest, TriggersAreUsedUpByTheirTransition) {
    Animator* fish = Make("Animators/Fish");
    fish->SetTrigger("newswim");
    Frames(1);
    EXPECT_EQ(State(fish), "Swim");
    fish->Play("Idle", 0, 0);
    Frames(5);
    EXPECT_EQ(State(fish), "Idle") << "the trigger went with the transition it fired";

    fish->SetTrigger("newswim");
    fish->ResetTrigger("newswim");
    Frames(1);
    EXPECT_EQ(State(fish), "Idle");

    // A trigger no transition of the current state tests stays set until one does.
    fish->SetTrigger("backtofly");
    Frames(10);
    fish->SetTrigger("hited");  // any state → Fast
    Frames(1);
    EXPECT_EQ(State(fish), "Fast");
    const float fastTime = Time(fish);
    fish->SetTrigger("hited");
    Frames(1);
    EXPECT_GT(Time(fish), fastTime) << "an any-state transition does not restart its own target";
    fish->ResetTrigger("hited");  // unused, it would send the fish back to Fast from anywhere
    Frames(25);
    EXPECT_EQ(State(fish), "Swim") << "backtofly, set long before, was used at Fast's exit time";
    fish->Play("Fast", 0, 0);
    Frames(60);
    EXPECT_EQ(State(fish), "Fast");
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    EventLog* log = nullptr;
    Animator* fish = Make("Animators/Fish", &log);
    fish->Play("Swim", 0, 0);  // 2 s a pass, strokes at 0.25 and 0.75
    Frames(100);
    ASSERT_EQ(log->heard.size(), 2u);
    EXPECT_EQ(log->heard[0].value, 1.0f);
    EXPECT_EQ(log->heard[1].value, 2.0f);
    Frames(100);
    EXPECT_EQ(log->Count("Stroke"), 4);

    // One long step (a hitch) steps over several passes: each event once per pass.
    log->heard.clear();
    world.time().maximumDeltaTime = 10;
    world.RunFrame(5.0);  // from 2.0 passes to 4.5: the points 2.25, 2.75, 3.25, 3.75, 4.25
    EXPECT_EQ(log->Count("Stroke"), 5);
    world.RunFrame(0.0);
    EXPECT_EQ(log->Count("Stroke"), 5);

    // A non-looping state fires its events once, the one at 0 included, and never again.
    EventLog* gunLog = nullptr;
    Animator* gun = Make("Animators/Weapon", &gunLog);
    gun->Play("AimShoot", 0, 0);
    Frames(1);
    EXPECT_EQ(gunLog->Count("PlayWeaponFireAudio"), 1);
    world.RunFrame(1.0);  // past its end in one step, then on to Idle
    EXPECT_EQ(gunLog->Count("SetSRCameraFOV"), 1);
    EXPECT_EQ(gunLog->Count("PlayWeaponFireAudio"), 1);
    ASSERT_EQ(gunLog->heard.size(), 2u);
    EXPECT_EQ(gunLog->heard[1].value, 20.0f);
}

TEST_F(AnimatorTest, PlayWithANormalisedTime) {
    Animator* gun = Make("Animators/Weapon");
    gun->Play("Back", 0, 1 - 0.3f);  // the lowering starts from the mirrored point of the raise
    EXPECT_NEAR(Time(gun), 0.7f, 1e-6f);
    Frames(7);
    EXPECT_EQ(State(gun), "Back");
    Frames(1);
    EXPECT_EQ(State(gun), "Idle");

    // Without a time a state that plays goes on, another starts at 0.
    gun->Play("Reload", 0, 0);
    Frames(10);
    gun->Play("Reload");
    EXPECT_NEAR(Time(gun), 0.2f, 1e-4f);
    gun->Play("Aim");
    EXPECT_EQ(Time(gun), 0.0f);

    // Layer −1 finds the state in whichever layer has it.
    Animator* fish = Make("Animators/Fish");
    fish->Play("Open");
    EXPECT_EQ(State(fish, 1), "Open");
    EXPECT_EQ(State(fish, 0), "Idle");

    // An event that plays another state: the rest of that step's events belong to the old one.
    EventLog* log = nullptr;
    Animator* swimmer = Make("Animators/Fish", &log);
    log->onEvent = [swimmer](std::string_view, float value) {
        if (value == 1.0f) {
            swimmer->Play("Drift", 0, 0);
        }
    };
    swimmer->Play("Swim", 0, 0);
    world.time().maximumDeltaTime = 10;
    world.RunFrame(2.0);  // over both strokes in one step
    EXPECT_EQ(log->Count("Stroke"), 1);
    EXPECT_EQ(State(swimmer), "Drift");
    EXPECT_EQ(Time(swimmer), 0.0f) << "the state played from an event starts moving next frame";
}

TEST_F(AnimatorTest, OverrideReplacesClipLengths) {
    EventLog* log = nullptr;
    Animator* fish = Make("Animators/Fish", &log);
    auto base =
        std::shared_ptr<const AnimatorController>(fish->controller(), [](const AnimatorController*) {});
    auto swimOverride = std::make_shared<AnimatorOverrideController>(base);
    // A species' swim clip takes the place of clips "1" and "2".
    swimOverride->SetClip("1", {"shark_swim", 4.0f});
    swimOverride->SetClip("2", {"shark_swim", 4.0f});
    {
        LogCapture capture;
        swimOverride->SetClip("1", {"broken", 0.0f});
        EXPECT_EQ(capture.Count(LogLevel::Error, "broken"), 1);
    }
    fish->SetOverrideController(swimOverride);
    fish->Play("Swim", 0, 0);
    EXPECT_EQ(fish->GetCurrentAnimatorStateInfo(0).length, 4.0f) << "a bad replacement keeps the one before";
    Frames(100);
    EXPECT_NEAR(Time(fish), 0.5f, 1e-4f);
    EXPECT_EQ(log->Count("Stroke"), 1) << "events keep their normalised times in the longer clip";
    fish->Play("Idle", 0, 0);
    EXPECT_EQ(fish->GetCurrentAnimatorStateInfo(0).length, 1.0f)
        << "states of other clips keep their lengths";
}

TEST_F(AnimatorTest, ReceiversMayDestroyTheAnimatorOrItsObject) {
    // The fish-bowl drop-in removes its own animator from an event; a death may take the object.
    enum class Victim { Object, Animator };
    for (Victim victim : {Victim::Object, Victim::Animator}) {
        EventLog* log = nullptr;
        Animator* fish = Make("Animators/Fish", &log);
        GameObject* go = fish->gameObject();
        log->onEvent = [this, go, fish, victim](std::string_view, float) {
            if (victim == Victim::Object) {
                world.DestroyImmediate(go);
            } else {
                world.DestroyImmediate(fish);
            }
        };
        fish->Play("Swim", 0, 0);
        world.time().maximumDeltaTime = 10;
        world.RunFrame(4.0);  // four strokes due; the first ends the animator
        Frames(3);
        if (victim == Victim::Object) {
            EXPECT_EQ(world.Find("body"), nullptr);
        } else {
            EXPECT_EQ(go->GetComponent<Animator>(), nullptr);
            EXPECT_EQ(log->heard.size(), 1u) << "no event after the animator went";
            world.DestroyImmediate(go);
        }
    }
}

TEST_F(AnimatorTest, BadUseIsLoggedOnceAndChangesNothing) {
    LogCapture log;
    Animator* missing = Make("Animators/Nothing");
    Make("Animators/Nothing");
    EXPECT_FALSE(missing->hasController());
    EXPECT_EQ(log.Count(LogLevel::Error, "Animators/Nothing"), 2)
        << "the resource error and the animator's, once";
    missing->SetTrigger("hited");
    missing->SetTrigger("hited");
    missing->Play("Swim");
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no controller"), 1);
    EXPECT_TRUE(missing->GetCurrentAnimatorStateInfo(0).name.empty());

    log.Clear();
    Animator* fish = Make("Animators/Fish");
    for (int i = 0; i < 3; ++i) {
        fish->SetFloat("flyspeedd", 1);  // a typo in a per-frame call warns once
        fish->SetBool("flyspeed", true);
        fish->Play("Swimm", 0, 0);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "flyspeedd"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "another type"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Swimm"), 1);
    EXPECT_EQ(fish->GetFloat("flyspeed"), 1.0f);
    EXPECT_EQ(State(fish), "Idle");
    EXPECT_TRUE(fish->GetCurrentAnimatorStateInfo(5).name.empty());

    // An event with nobody to hear it.
    GameObject* bare = world.CreateGameObject("bare");
    auto* lonely = bare->AddComponent<Animator>();
    lonely->SetController("Animators/Fish");
    lonely->Play("Swim", 0, 0);
    Frames(200);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no receiver"), 1);
}

}  // namespace
}  // namespace engine
