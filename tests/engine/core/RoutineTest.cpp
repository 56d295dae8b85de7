/*
 * Checks when coroutines run, what wakes them and what ends them. Host offers one small routine
 * for each kind of wait and notes its steps with the frame number; a test starts a routine through
 * StartCoroutine, runs frames and compares the log. A routine runs at once up to its first wait
 * and goes on from there in later calls of RunFrame. It belongs to the component that started it,
 * so deactivating or destroying the object ends it, and world.routines().count() shows whether
 * anything is left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::kStep;

namespace {

// Writes each step of its routines down with the frame it happened in.
struct Host : Component {
    std::vector<std::string> log;
    // Notes made before the first RunFrame end in "@0"; the first frame counts as 1.
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(time().frameCount)); }

    Routine Frames(int n) {
        // Stands before the first wait, so it is noted inside StartCoroutine itself.
        Note("begin");
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Note("frame");
        }
    }
    Routine Seconds(double s) {
        co_await WaitForSeconds(s);
        Note("seconds");
    }
    Routine Realtime(double s) {
        co_await WaitForSecondsRealtime(s);
        Note("realtime");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        Note("eof");
    }
    // Only the pointer is captured, so the flag has to live as long as the routine waits on it.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        Note("until");
    }
    Routine Child() {
        co_await NextFrame();
        Note("child");
    }
    Routine Parent() {
        Note("parent-begin");
        // The parent goes on in the frame in which the child ends, not one later: both notes carry
        // "@1".
        co_await Child();
        Note("parent-end");
    }
    // Has no end of its own, so a test that sees it stop knows that the stop came from outside.
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            Note("tick");
        }
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
};

// Renders nothing but notes when the render phase ran, so end-of-frame order can be checked.
struct RenderProbe : IFrameSystem {
    // Has to be set before the first frame, since RunPhase uses it without a check.
    Host* host = nullptr;
    void RunPhase(World&) override { host->Note("render"); }
};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    // Uses world in its initializer, so it must stay declared after it: members are set up in the
    // order of their declaration.
    Host* host = world.CreateGameObject("host")->AddComponent<Host>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.RunFrame(kStep);
        }
    }
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenOncePerFrame) {
    host->StartCoroutine(host->Frames(2));
    EXPECT_THAT(host->log, ElementsAre("begin@0"));
    // One frame more than the routine has waits: it ends in frame 2, and the third shows that
    // nothing more comes.
    Frames(3);
    EXPECT_THAT(host->log, ElementsAre("begin@0", "frame@1", "frame@2"));
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, WaitsByKindAndTimeScale) {
    struct Case {
        const char* name;
        double timeScale;
        bool realtime;
        double seconds;
        int framesToEnd;  // -1: never within the run
    };
    // At 0.02 seconds a frame, half a second takes 25 frames. At a scale of 0.01 a frame brings
    // only 0.0002 scaled seconds, so a wait of 0.01 takes 50, while a real-time wait of 0.2 still
    // takes 10.
    const Case cases[] = {
        {"scaled half second", 1.0, false, 0.5, 25},
        {"scaled one second", 1.0, false, 1.0, 50},
        {"bullet time stretches scaled waits", 0.01, false, 0.01, 50},
        {"paused never ends scaled waits", 0.0, false, 0.1, -1},
        {"real time ignores the pause", 0.0, true, 0.5, 25},
        {"real time ignores bullet time", 0.01, true, 0.2, 10},
    };
    for (const Case& c : cases) {
        // A world of its own for each case, so the clock starts at 0 and no time scale is carried
        // over.
        World w;
        Host* h = w.CreateGameObject("host")->AddComponent<Host>();
        w.time().timeScale = c.timeScale;
        h->StartCoroutine(c.realtime ? h->Realtime(c.seconds) : h->Seconds(c.seconds));
        int ended = -1;
        // Stops at the first note or after 200 frames, which is 4 real seconds and longer than the
        // longest wait listed.
        for (int f = 1; f <= 200 && ended < 0; ++f) {
            w.RunFrame(kStep);
            if (!h->log.empty()) {
                ended = f;
            }
        }
        EXPECT_EQ(ended, c.framesToEnd) << c.name;
    }
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRenderInTheSameFrame) {
    RenderProbe probe;
    probe.host = host;
    world.AddSystem(FramePhase::Render, &probe);
    struct Starter : Component {
        Host* host = nullptr;
        void Update() override {
            // Starts the routine during the updates of frame 2, before the render phase, so
            // "eof@2" must come between "render@2" and "render@3".
            if (time().frameCount == 2) {
                host->StartCoroutine(host->EndOfFrame());
            }
        }
    };
    world.CreateGameObject("starter")->AddComponent<Starter>()->host = host;
    Frames(3);
    // The probe is a local variable while the world belongs to the fixture, so it is taken out
    // before it goes away.
    world.RemoveSystem(FramePhase::Render, &probe);
    EXPECT_THAT(host->log, ElementsAre("render@1", "render@2", "eof@2", "render@3"));
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
    // Already true at the start, yet the log stays empty until a frame has run: the condition is
    // not tested inside StartCoroutine.
    bool flag = true;
    host->StartCoroutine(host->Until(&flag));
    EXPECT_TRUE(host->log.empty());
    Frames(1);
    EXPECT_THAT(host->log, ElementsAre("until@1"));

    host->log.clear();
    flag = false;
    host->StartCoroutine(host->Until(&flag));
    // Frames 2 to 4 find the flag false. It is set after them, so frame 5 is the first to see it.
    Frames(3);
    EXPECT_TRUE(host->log.empty());
    flag = true;
    Frames(1);
    EXPECT_THAT(host->log, ElementsAre("until@5"));
}

TEST_F(RoutineTest, AwaitedChildResumesParentWhenItEnds) {
    host->StartCoroutine(host->Parent());
    Frames(2);
    EXPECT_THAT(host->log, ElementsAre("parent-begin@0", "child@1", "parent-end@1"));
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    RoutineHandle a = host->StartCoroutine(host->Forever());
    host->StartCoroutine(host->Forever());
    Frames(1);
    EXPECT_EQ(host->log.size(), 2u);
    // Two routines gave two notes in the first frame. With one stopped, the next frame adds a
    // single note, and after StopAllCoroutines the log stays at 3.
    host->StopCoroutine(a);
    Frames(1);
    EXPECT_EQ(host->log.size(), 3u);
    host->StopAllCoroutines();
    Frames(2);
    EXPECT_EQ(host->log.size(), 3u);
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, DiesWithOwnerDestroyedOrDeactivated) {
    host->StartCoroutine(host->Forever());
    Frames(1);
    host->gameObject()->SetActive(false);
    // Activating the object again does not bring the routine back, so the tick of frame 1 remains
    // the only one.
    host->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_THAT(host->log, ElementsAre("tick@1"));

    Host* other = world.CreateGameObject("other")->AddComponent<Host>();
    other->StartCoroutine(other->Forever());
    world.Destroy(other->gameObject());
    Frames(2);  // destroyed at the end of the first of these frames
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    host->StartCoroutine(host->Forever());
    // Only the object's active state counts for a routine, so both frames still add their tick.
    host->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(host->log.size(), 2u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    LogCapture capture;
    // The handle that comes back converts to false, which tells the caller that nothing was
    // started.
    EXPECT_FALSE(host->StartCoroutine(host->Forever()));
    EXPECT_EQ(capture.Count(LogLevel::Error, "inactive"), 1);
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
    LogCapture capture;
    host->StartCoroutine(host->Throws());
    // The throw comes in frame 1, after the first wait. The second frame shows that the routine is
    // not resumed and logged again.
    Frames(2);
    EXPECT_EQ(capture.Count(LogLevel::Error, "routine failed"), 1);
    EXPECT_EQ(world.routines().count(), 0u);
}

struct SelfStopper : Component {
    int steps = 0;
    Routine Run() {
        ++steps;
        co_await NextFrame();
        ++steps;
        gameObject()->SetActive(false);  // ends this very routine at its next wait
        ++steps;
        co_await NextFrame();
        ++steps;
    }
};

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    auto* s = world.CreateGameObject("s")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    Frames(3);
    // One step at the start and two in frame 1, as the code after SetActive(false) still runs up
    // to the next wait. The fourth is never reached.
    EXPECT_EQ(s->steps, 3);
    EXPECT_EQ(world.routines().count(), 0u);
}

}  // namespace
