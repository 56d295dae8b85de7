/*
 * Runs tweens inside a real World and checks what they write, when their callbacks fire and when
 * they end. Each test starts tweens through the world's Tweens service, steps the world by fixed
 * frames of 1/50 s, then reads the target value and the Tween handle. Expected values are
 * therefore worked out as frame counts: 0.2 s is ten frames. Many callbacks capture locals of the
 * test by reference, so those tweens must be finished or killed, or no more frames run, once the
 * locals are gone.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Durations in the tests are mostly whole multiples of this step, so that a tween ends on a known
// frame.
constexpr double kStep = 1.0 / 50;

// A target whose value the tweens write through a raw pointer, as game code does.
struct Gauge : Component {
    float value = 0;
};

class TweensTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.RunFrame(kStep);
        }
    }
    Gauge* MakeGauge(const char* name = "gauge") {
        return world.CreateGameObject(name)->AddComponent<Gauge>();
    }
    // The last argument names the gauge as the tween's target. The lambdas hold only a raw
    // pointer, so this link is what stops the tween when the gauge is destroyed and lets Kill find
    // it.
    Tween TweenGauge(Gauge* g, float end, float duration) {
        return tweens.To<float>([g] { return g->value; }, [g](float v) { g->value = v; }, end, duration, g);
    }

    // Must stay above tweens, which is initialised from it: members are built in the order they
    // are declared.
    World world;
    Tweens& tweens = world.Service<Tweens>();
};

TEST_F(TweensTest, EndsExactlyOnItsEndValueWithEveryEase) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBack); ++i) {
        auto ease = static_cast<Ease>(i);
        Gauge* g = MakeGauge();
        // From 0.1 to 0.7 the float sum start + (end - start) may miss the end by a rounding
        // error; the exact comparisons below need the end value itself to be written.
        g->value = 0.1f;
        int completes = 0;
        Tween t = TweenGauge(g, 0.7f, 0.2f).SetEase(ease).OnComplete([&] { ++completes; });
        Frames(9);
        EXPECT_TRUE(t.IsPlaying()) << EaseName(ease);
        EXPECT_EQ(completes, 0) << EaseName(ease);
        Frames(1);  // ten steps of 1/50 s sum to just under 0.2
        EXPECT_EQ(g->value, 0.7f) << EaseName(ease);
        EXPECT_EQ(completes, 1) << EaseName(ease);
        EXPECT_TRUE(t.IsComplete());
        EXPECT_FALSE(t.IsActive()) << "an auto-kill tween is gone once complete";
        Frames(5);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(g->value, 0.7f);
    }
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, TweensEveryValueKindTheGameUses) {
    GameObject* parent = world.CreateGameObject("parent");
    parent->transform()->SetPosition({5, 0, 0});
    GameObject* go = world.CreateGameObject("child", parent->transform());
    Transform* tr = go->transform();

    glm::vec2 anchored{0, 0};
    glm::vec4 colour{1, 1, 1, 1};
    double fov = 40;
    int place = 100;
    std::vector<int> places;
    tweens
        .To<glm::vec2>([&] { return anchored; }, [&](const glm::vec2& v) { anchored = v; }, {0, -500}, 1, go)
        .SetEase(Ease::OutExpo);
    tweens.To<glm::vec4>([&] { return colour; }, [&](const glm::vec4& v) { colour = v; }, {1, 1, 1, 0}, 0.5f,
                         go);
    tweens.To<double>([&] { return fov; }, [&](double v) { fov = v; }, 80.0, 0.3f, go).SetEase(Ease::Linear);
    tweens.To<int>([&] { return place; }, [&](int v) { place = v; }, 37, 1.5f, go).OnUpdate([&] {
        places.push_back(place);
    });
    tweens.Move(tr, {1, 2, 3}, 0.4f);
    tweens.Scale(tr, 0.1f, 0.5f).SetEase(Ease::InSine);

    // 75 frames are 1.5 s, the length of the longest tween here, the integer count-down; the
    // others finish earlier and must hold their end values.
    Frames(75);
    EXPECT_EQ(anchored, glm::vec2(0, -500));
    EXPECT_EQ(colour, glm::vec4(1, 1, 1, 0));
    EXPECT_EQ(fov, 80.0);
    EXPECT_EQ(place, 37);
    for (size_t i = 1; i < places.size(); ++i) {
        EXPECT_LE(places[i], places[i - 1]) << "a count-down never goes back up";
    }
    EXPECT_EQ(tr->position(), glm::vec3(1, 2, 3));
    // The parent stands at x = 5, so world x = 1 is local x = 1 - 5 = -4.
    EXPECT_EQ(tr->localPosition(), glm::vec3(-4, 2, 3)) << "Move works in world space";
    EXPECT_EQ(tr->localScale(), glm::vec3(0.1f));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, MidwayValueFollowsTheEase) {
    struct Case {
        Ease ease;
        float expectedX;
    };
    // 25 frames are half of the 1 s duration: InQuad gives 0.5 * 0.5 = 0.25 of 10, OutQuad gives
    // 0.75 of 10. A new object for each case makes every move start from 0.
    for (const Case& c : {Case{Ease::Linear, 5.0f}, Case{Ease::InQuad, 2.5f}, Case{Ease::OutQuad, 7.5f}}) {
        Transform* tr = world.CreateGameObject("mover")->transform();
        tweens.LocalMove(tr, {10, 0, 0}, 1.0f).SetEase(c.ease);
        Frames(25);
        EXPECT_NEAR(tr->localPosition().x, c.expectedX, 1e-3f) << EaseName(c.ease);
        Frames(25);
        EXPECT_EQ(tr->localPosition().x, 10.0f);
    }
}

TEST_F(TweensTest, RotationsTakeTheShortestWay) {
    Transform* tr = world.CreateGameObject("head")->transform();
    // From 10 to 350 the short way is 20 degrees back through 0, so a reading may lie at or below
    // 10 or at or above 350. Blending the angles as plain numbers would pass through 180.
    tr->SetLocalEulerAngles({0, 10, 0});
    tweens.LocalRotate(tr, glm::vec3(0, 350, 0), 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        float y = tr->localEulerAngles().y;
        EXPECT_TRUE(y <= 10.01f || y >= 349.99f) << "frame " << i << " turned the long way, y = " << y;
    }
    EXPECT_NEAR(tr->localEulerAngles().y, 350.0f, 1e-3f);

    // The death tilt: world rotation to (−58, 0, 0) with a sine ease-out.
    Transform* cam = world.CreateGameObject("cam")->transform();
    tweens.Rotate(cam, glm::vec3(-58, 0, 0), 1.0f).SetEase(Ease::OutSine);
    Frames(50);
    // Euler angles read back within 0 to 360 here, so -58 appears as 360 - 58 = 302.
    EXPECT_NEAR(cam->eulerAngles().x, 302.0f, 1e-3f);
}

TEST_F(TweensTest, UnscaledTweensRunWhileTheGameIsPaused) {
    Gauge* scaled = MakeGauge("scaled");
    Gauge* unscaled = MakeGauge("unscaled");
    world.time().timeScale = 0;
    Tween s = TweenGauge(scaled, 1, 0.5f);
    Tween u = TweenGauge(unscaled, 1, 0.5f).SetTime(TweenTime::Unscaled);
    // 25 frames make 0.5 s of real time, the whole unscaled tween, while scaled time adds up to
    // nothing.
    Frames(25);
    EXPECT_EQ(unscaled->value, 1.0f);
    EXPECT_TRUE(u.IsComplete());
    EXPECT_EQ(scaled->value, 0.0f);
    EXPECT_TRUE(s.IsPlaying()) << "a scaled tween waits out the pause";

    // Bullet time: one hundredth of the speed.
    world.time().timeScale = 0.01;
    // The ease can still be changed because no scaled time has passed. The next 50 frames add 50 *
    // 0.02 * 0.01 = 0.01 s, which is 0.02 of the 0.5 s duration.
    s.SetEase(Ease::Linear);
    Frames(50);
    EXPECT_NEAR(scaled->value, 0.02f, 1e-4f);
}

TEST_F(TweensTest, DelayWaitsAndReadsTheStartValueWhenItBegins) {
    Gauge* g = MakeGauge();
    // The delay takes five frames and the tween ten more. Five frames into the move it is halfway
    // from 5 to 10, at 7.5, and it completes on frame 15; a start value read at creation would
    // give 5 at the halfway point.
    Tween t = TweenGauge(g, 10, 0.2f).SetDelay(0.1f).SetEase(Ease::Linear);
    Frames(3);
    EXPECT_EQ(g->value, 0.0f);
    EXPECT_TRUE(t.IsPlaying()) << "waiting out a delay counts as playing";
    g->value = 5;  // changed during the delay: the tween starts from here
    Frames(2);
    EXPECT_EQ(g->value, 5.0f) << "the delay has only just run out";
    Frames(5);
    EXPECT_NEAR(g->value, 7.5f, 1e-4f);
    Frames(4);
    EXPECT_FALSE(t.IsComplete());
    Frames(1);
    EXPECT_EQ(g->value, 10.0f);
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweensTest, TweenDiesSilentlyWithItsTarget) {
    int updates = 0;
    int completes = 0;
    Gauge* g = MakeGauge();
    Tween t = TweenGauge(g, 1, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    Frames(5);
    world.Destroy(g->gameObject());
    Frames(1);  // destroyed at the end of this frame, after its tween step
    // Taken after the frame that destroys the object, since the tween still steps once in that
    // frame; from here on the count must stand still.
    const int updatesBefore = updates;
    Frames(60);  // a write through the freed gauge would be caught by the sanitiser build
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0u);

    // Destroyed from its own last update: the completion must not run.
    GameObject* go = world.CreateGameObject("popup");
    // The last update writes exactly x = 1 and the callback then destroys the target at once,
    // between the final update and the completion. The tween has to look at its target again after
    // running the update callback.
    tweens.LocalMove(go->transform(), {1, 0, 0}, 0.1f)
        .OnUpdate([&] {
            if (go->transform()->localPosition().x == 1.0f) {
                world.DestroyImmediate(go);
            }
        })
        .OnComplete([&] { ++completes; });
    Frames(10);
    EXPECT_EQ(completes, 0);
    // This handle's tween carries the counting completion callback, so a call that revived it
    // would show in completes.
    t.Restart();  // a handle to a dead tween ignores calls
    t.Complete();
    EXPECT_EQ(completes, 0);
}

TEST_F(TweensTest, KillByTargetOrHandle) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    Gauge* gauge = a->AddComponent<Gauge>();
    int completes = 0;
    auto count = [&] { ++completes; };
    tweens.Move(a->transform(), {1, 0, 0}, 1).OnComplete(count);
    tweens.Scale(a->transform(), 2, 1).OnComplete(count);
    TweenGauge(gauge, 1, 1).OnComplete(count);
    Tween onB = tweens.Move(b->transform(), {1, 0, 0}, 1).OnComplete(count);
    Frames(10);

    EXPECT_TRUE(tweens.IsTweening(a));
    // Two of the three tweens target the transform and one the gauge. Asking for the object
    // matches all of them, while b's tween is left running.
    EXPECT_EQ(tweens.Kill(a), 3) << "an object's kill takes its components' tweens too";
    EXPECT_FALSE(tweens.IsTweening(a));
    EXPECT_EQ(tweens.Kill(a), 0);
    const glm::vec3 whereItStopped = a->transform()->position();
    Frames(50);
    EXPECT_EQ(a->transform()->position(), whereItStopped) << "a killed tween leaves the value where it was";
    // With the ten frames before the kill, 60 frames have passed, enough for b's 1 s tween to
    // finish.
    EXPECT_EQ(completes, 1) << "only b's tween completes";
    EXPECT_FALSE(onB.IsActive());

    // A component's kill leaves the object's other tweens alone.
    tweens.Move(a->transform(), {2, 0, 0}, 1);
    Tween onGauge = TweenGauge(gauge, 0, 1);
    // Matching by component is narrower: the move on the same object targets its transform, so
    // only the gauge's tween is counted and killed.
    EXPECT_EQ(tweens.Kill(gauge), 1);
    EXPECT_FALSE(onGauge.IsActive());
    EXPECT_TRUE(tweens.IsTweening(a->transform()));

    Tween byHandle = tweens.Move(b->transform(), {5, 0, 0}, 1).OnComplete(count);
    Frames(5);
    // Killed after 0.1 s of a 1 s move from x = 1 to 5. The 60 frames that follow would have
    // finished it, so a value below 5 and an unchanged count show that it stopped.
    byHandle.Kill();
    Frames(60);
    EXPECT_FALSE(byHandle.IsActive());
    EXPECT_EQ(completes, 1);
    EXPECT_LT(b->transform()->position().x, 5.0f);
}

TEST_F(TweensTest, KeptTweenRestartsFromItsBeginning) {
    Gauge* g = MakeGauge("tips");
    int completes = 0;
    Tween kept = TweenGauge(g, -500, 0.2f).SetAutoKill(false).OnComplete([&] { ++completes; });
    Frames(10);
    EXPECT_EQ(g->value, -500.0f);
    EXPECT_TRUE(kept.IsActive()) << "with auto-kill off a completed tween is kept";
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_FALSE(kept.IsPlaying());
    EXPECT_EQ(tweens.activeCount(), 1u);

    g->value = -450;  // another tween moved it on meanwhile
    kept.Restart();
    // Checked before another frame runs: Restart itself writes the start value 0 back, over the
    // -450 set from outside.
    EXPECT_EQ(g->value, 0.0f) << "restart goes back to the start value read at first";
    EXPECT_TRUE(kept.IsPlaying());
    Frames(10);
    EXPECT_EQ(g->value, -500.0f);
    EXPECT_EQ(completes, 2);

    // Restarted from its own completion: it plays again instead of being killed.
    Gauge* h = MakeGauge("looper");
    int passes = 0;
    // Declared before the tween exists and captured by reference, so the callback sees the handle
    // assigned on the next line. Passes one and two restart it; the third does not, so auto-kill
    // then takes the tween. Three passes of five frames fit well within the 30 run below.
    Tween self;
    self = TweenGauge(h, 1, 0.1f).OnComplete([&] {
        if (++passes < 3) {
            self.Restart();
        }
    });
    Frames(30);
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweensTest, CallbacksMayStartAndKillTweensDuringTheTick) {
    // A shake that goes on by starting its next leg from each completion.
    Transform* rig = world.CreateGameObject("rig")->transform();
    int legs = 0;
    // Held in a std::function so that the lambda can call itself by name. The completion captures
    // x by value, because the parameter is gone by the time it runs, and starts the next leg at
    // -x: -1, +1, -1 and so on, which puts the tenth on +1.
    std::function<void(float)> leg = [&](float x) {
        tweens.LocalMove(rig, {x, 0, 0}, 0.02f).OnComplete([&, x] {
            ++legs;
            leg(-x);
        });
    };
    leg(-1);
    Frames(10);
    EXPECT_EQ(legs, 10) << "each leg takes one frame and the next starts the frame after";
    EXPECT_EQ(rig->localPosition().x, 1.0f) << "ten legs: back on +1";

    // One tween's update kills one before it and one after it in the list.
    Gauge* before = MakeGauge("before");
    Gauge* killer = MakeGauge("killer");
    Gauge* after = MakeGauge("after");
    Tween tBefore = TweenGauge(before, 1, 1);
    // Declared empty first so that the update callback can capture it by reference and kill its
    // own tween while that callback is still running.
    Tween tKiller;
    Tween tAfter = TweenGauge(after, 1, 1);
    tKiller = TweenGauge(killer, 1, 1).OnUpdate([&] {
        tweens.Kill(before);
        tAfter.Kill();
        tKiller.Kill();
    });
    Frames(1);
    // Read after the frame in which the kills happen; the value may or may not have moved before
    // then, but must not move again.
    const float afterValue = after->value;
    Frames(5);
    EXPECT_FALSE(tBefore.IsActive());
    EXPECT_FALSE(tAfter.IsActive());
    EXPECT_FALSE(tKiller.IsActive());
    EXPECT_EQ(after->value, afterValue);

    // A tween made by a callback first moves in the next frame.
    Gauge* first = MakeGauge("first");
    Gauge* second = MakeGauge("second");
    // A zero duration completes in the first frame, and its callback adds a tween during that same
    // tick. The new one stays at 0 until the next frame, whose 0.02 s is 0.2 of its 0.1 s.
    TweenGauge(first, 1, 0).OnComplete([&] { TweenGauge(second, 1, 0.1f).SetEase(Ease::Linear); });
    Frames(1);
    EXPECT_EQ(first->value, 1.0f);
    EXPECT_EQ(second->value, 0.0f);
    Frames(1);
    EXPECT_NEAR(second->value, 0.2f, 1e-4f);

    rig->gameObject()->SetActive(false);
    // Each leg starts another, so the shake would not end by itself, and its callbacks refer to
    // locals of this test.
    tweens.Kill(rig->gameObject());
}

TEST_F(TweensTest, KilledTweensLetGoOfTheirCallbacks) {
    Gauge* g = MakeGauge();
    auto sentinel = std::make_shared<int>(0);
    Tween t = TweenGauge(g, 1, 1);
    // The callback holds its own handle: without the release this would keep the tween for ever.
    t.OnUpdate([t, sentinel]() mutable { (void)t; });
    // One reference is the local, the other the copy inside the stored callback.
    EXPECT_EQ(sentinel.use_count(), 2);
    Frames(2);
    t.Kill();
    // Releasing the callback may wait for the next tick, so a frame is run before the count is
    // checked. This breaks the cycle in which the tween owns the callback and the callback's
    // handle refers to the tween.
    Frames(1);
    EXPECT_EQ(sentinel.use_count(), 1);
}

TEST_F(TweensTest, LoopsAndYoyo) {
    Gauge* restart = MakeGauge("restart");
    Gauge* yoyo = MakeGauge("yoyo");
    Gauge* endless = MakeGauge("endless");
    int completes = 0;
    TweenGauge(restart, 1, 0.1f).SetLoops(3).OnComplete([&] { ++completes; });
    TweenGauge(yoyo, 1, 0.1f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
    Tween forever = TweenGauge(endless, 1, 0.1f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    // A pass lasts five frames, so frame 7 is two frames into the way back: 1 - 2 * 0.2 = 0.6.
    Frames(7);
    EXPECT_NEAR(yoyo->value, 0.6f, 1e-4f) << "on its way back";
    Frames(8);
    // Frame 15 ends the third pass of the restarting tween. The completion runs once for the whole
    // set of loops, not once for each pass.
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(restart->value, 1.0f);
    EXPECT_EQ(yoyo->value, 0.0f) << "an even number of yoyo passes ends where it began";
    Frames(100);
    EXPECT_TRUE(forever.IsPlaying());
    // A loop count of -1 has no end, so only a kill stops this one. The active count drops at
    // once, without a frame in between.
    forever.Kill();
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, ZeroDurationsCompletionAndPause) {
    Gauge* g = MakeGauge();
    int completes = 0;
    TweenGauge(g, 0, 0).OnComplete([&] { ++completes; });
    // The tween's end value equals the gauge's initial 0, so the value is moved away first;
    // otherwise a tween that wrote nothing would pass.
    g->value = 3;
    Frames(1);
    EXPECT_EQ(g->value, 0.0f) << "a zero-length tween ends on the first step";
    EXPECT_EQ(completes, 1);

    // Completion on demand and a pause.
    Tween t = TweenGauge(g, 8, 1).OnComplete([&] { ++completes; });
    t.Pause();
    Frames(10);
    EXPECT_EQ(g->value, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Frames(1);
    EXPECT_GT(g->value, 0.0f);
    // Completing by hand writes the end value and runs the callback inside the call, with no frame
    // needed. The second call finds the tween already finished and must not run the callback
    // again.
    t.Complete();
    EXPECT_EQ(g->value, 8.0f);
    EXPECT_EQ(completes, 2);
    t.Complete();
    EXPECT_EQ(completes, 2);
}

TEST_F(TweensTest, BadInputIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    Gauge* g = MakeGauge("bad");
    Tween negative = TweenGauge(g, 4, -1);
    EXPECT_EQ(log.Count(LogLevel::Error, "duration -1"), 1);
    // A null transform or a null getter logs an error and returns a handle that is not active, so
    // callers can go on chaining. With the negative duration that makes three errors.
    EXPECT_FALSE(tweens.Move(nullptr, {1, 1, 1}, 1).IsActive());
    EXPECT_FALSE(tweens
                     .To<float>(
                         nullptr, [](float) {}, 1.0f, 1.0f, g)
                     .IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error), 3);

    Gauge* other = MakeGauge("other");
    TweenGauge(other, 1, 0.1f).OnUpdate([] { throw std::runtime_error("boom"); });
    // Started after the throwing tween and stepped in the same frames: the exception must not cut
    // the tick short for it. After three frames it is at 0.06 of 0.1 s, and two more finish it.
    Tween healthy = TweenGauge(g, 9, 0.1f);
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1) << "logged once: the throwing tween is killed";
    EXPECT_TRUE(log.Contains("\"other\""));
    EXPECT_TRUE(healthy.IsPlaying());
    Frames(2);
    EXPECT_EQ(g->value, 9.0f);
    EXPECT_FALSE(negative.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
}

}  // namespace
}  // namespace engine
