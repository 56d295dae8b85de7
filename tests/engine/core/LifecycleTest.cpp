/*
 * Pins down which life-cycle calls a component gets, and in which order, when objects are made,
 * switched, moved, destroyed or told of application notices. Recorder components write into one
 * shared journal; a test sets up its objects, empties the journal with TakeJournal, acts, and
 * compares what was written since. Some calls come at once, such as Awake and OnEnable on an
 * active object, while Start, Update and LateUpdate need World::RunFrame. Components that throw or
 * create others show that a frame or a notice carries on to the rest.
 */
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::kStep;
using testing_support::Recorder;
using testing_support::TakeJournal;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.registry().Add<Recorder>("Recorder");
        // The journal is shared by all tests of the program, so whatever an earlier one left has
        // to go first.
        TakeJournal();
    }
    // On an active object this leaves "r.Awake" and "r.OnEnable" in the journal, so callers empty
    // it or run past that point before they compare.
    Recorder* Add(GameObject* go, const std::string& label) {
        auto* r = go->AddComponent<Recorder>();
        // Awake already ran under the default label; relabel for the calls that follow.
        r->label = label;
        return r;
    }
    World world;
};

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeUpdateThenLateUpdate) {
    GameObject* go = world.CreateGameObject("a");
    // The label is set only after AddComponent returns. That is why the first two entries start
    // with "r" and the later ones with "a".
    go->AddComponent<Recorder>()->label = "a";
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Awake", "r.OnEnable"));
    world.RunFrame(kStep);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
    world.RunFrame(kStep);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, ReenablingRunsOnEnableEachTimeButStartOnlyOnce) {
    GameObject* go = world.CreateGameObject("a");
    Recorder* r = Add(go, "a");
    world.RunFrame(kStep);
    TakeJournal();

    // Switching the object and switching the component produce the same pair of calls. The frame
    // afterwards brings no second Start.
    go->SetActive(false);
    go->SetActive(true);
    r->SetEnabled(false);
    r->SetEnabled(true);
    world.RunFrame(kStep);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.OnDisable", "a.OnEnable", "a.OnDisable", "a.OnEnable",
                                           "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectMadeInactiveAwakensOnlyWhenFirstActivated) {
    GameObject* go = world.CreateGameObject("a");
    go->SetActive(false);
    // On an inactive object AddComponent does not call Awake, so here the new label is in place in
    // time and the journal shows "a.Awake".
    go->AddComponent<Recorder>()->label = "a";
    world.RunFrame(kStep);
    EXPECT_TRUE(TakeJournal().empty());

    go->SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Awake", "a.OnEnable"));
    world.RunFrame(kStep);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveTemplateInstantiatedStaysAsleepUntilActivated) {
    // Fields from the document are set before Awake runs, so even the first entry carries the
    // label "copy".
    Json doc = Json::parse(R"({"name": "tpl", "active": false,
        "components": [{"type": "Recorder", "label": "copy"}]})");
    GameObject* copy = world.InstantiateDocument(doc);
    ASSERT_NE(copy, nullptr);
    world.RunFrame(kStep);
    EXPECT_TRUE(TakeJournal().empty());
    copy->SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("copy.Awake", "copy.OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentAwakensWithItsObjectButIsNotEnabled) {
    Json doc =
        Json::parse(R"({"name": "a", "components": [{"type": "Recorder", "label": "a", "enabled": false}]})");
    GameObject* go = world.InstantiateDocument(doc);
    world.RunFrame(kStep);
    // "enabled": false holds back OnEnable, Start and the updates, but not Awake, which depends on
    // the object being active.
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Awake"));
    go->GetComponent<Recorder>()->SetEnabled(true);
    world.RunFrame(kStep);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndChildFlagIsKept) {
    GameObject* parent = world.CreateGameObject("p");
    GameObject* child = world.CreateGameObject("c", parent->transform());
    Add(child, "c");
    world.RunFrame(kStep);
    TakeJournal();

    // The child's own flag stays true; only its state in the hierarchy changes, and that is what
    // sets off OnDisable.
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_THAT(TakeJournal(), ElementsAre("c.OnDisable"));

    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(TakeJournal().empty());  // the child's own flag still holds it back
    child->SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("c.OnEnable"));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    GameObject* hidden = world.CreateGameObject("hidden");
    hidden->SetActive(false);
    GameObject* go = world.CreateGameObject("a");
    Add(go, "a");
    TakeJournal();
    // The object's own flag is not touched. The inactive parent alone disables it, and at once,
    // without a frame being run.
    go->transform()->SetParent(hidden->transform());
    EXPECT_THAT(TakeJournal(), ElementsAre("a.OnDisable"));
    EXPECT_FALSE(go->activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyCallsOnDisableThenOnDestroyAtEndOfFrame) {
    GameObject* go = world.CreateGameObject("a");
    Add(go, "a");
    world.RunFrame(kStep);
    TakeJournal();
    // The object is still alive in the next frame and gets its updates there, before OnDisable and
    // OnDestroy come at the end.
    world.Destroy(go);
    EXPECT_TRUE(TakeJournal().empty());  // deferred
    world.RunFrame(kStep);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(LifecycleTest, NeverAwakenedComponentGetsNoOnDestroy) {
    GameObject* go = world.CreateGameObject("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    // OnDestroy goes only to a component that had its Awake. This object was inactive from the
    // start, so even an immediate destroy is silent.
    world.DestroyImmediate(go);
    EXPECT_TRUE(TakeJournal().empty());
}

struct Thrower : Component {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the number shows how often the call was made although it
        // never returns normally.
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST_F(LifecycleTest, ThrowingComponentIsLoggedWithItsPathAndFrameGoesOn) {
    GameObject* parent = world.CreateGameObject("root");
    GameObject* go = world.CreateGameObject("bad", parent->transform());
    auto* t = go->AddComponent<Thrower>();
    Add(world.CreateGameObject("good"), "good");
    LogCapture capture;
    world.RunFrame(kStep);
    world.RunFrame(kStep);
    // Two updates in two frames: a throw does not switch the component off, and it is logged each
    // time.
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(capture.Count(LogLevel::Error, "root/bad"), 2);
    EXPECT_EQ(capture.Count(LogLevel::Error, "boom"), 2);
    auto journal = TakeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "good.Update"), 2);
}

struct Spawner : Component {
    void Start() override {
        // Awake and OnEnable run inside AddComponent and so still carry the label "r"; Start comes
        // later and shows "s". The new component joins the running frame, with Start, Update and
        // LateUpdate all in it.
        spawned = world().CreateGameObject("spawned")->AddComponent<Recorder>();
        spawned->label = "s";
    }
    Recorder* spawned = nullptr;
};

TEST_F(LifecycleTest, ComponentMadeDuringStartStartsInTheSameFrame) {
    world.CreateGameObject("spawner")->AddComponent<Spawner>();
    TakeJournal();
    world.RunFrame(kStep);
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Awake", "r.OnEnable", "s.Start", "s.Update", "s.LateUpdate"));
}

// Hears a notice by deactivating another object and throwing.
struct NoticeBreaker : Component {
    // May be empty, in which case the notice only throws.
    Ref<GameObject> silence;
    void OnApplicationFocus(bool) override {
        if (GameObject* go = silence.get()) {
            // Done before the throw, so one notice tests both effects. Only the focus call is
            // overridden, so pause and quit pass through this component quietly.
            go->SetActive(false);
        }
        throw std::runtime_error("focus broke");
    }
};

TEST_F(LifecycleTest, ApplicationNoticesReachEveryActiveComponentInSceneOrder) {
    // The order of creation is the scene order that the lists below follow: a, hidden, breaker,
    // silenced, b. The inactive one hears nothing, and its OnDisable is emptied out with the rest
    // of the setup.
    Add(world.CreateGameObject("a"), "a");
    GameObject* hidden = world.CreateGameObject("hidden");
    Add(hidden, "hidden");
    hidden->SetActive(false);
    GameObject* breaker = world.CreateGameObject("breaker");
    GameObject* silenced = world.CreateGameObject("silenced");
    breaker->AddComponent<NoticeBreaker>()->silence = silenced;
    Add(silenced, "silenced");
    Add(world.CreateGameObject("b"), "b");
    TakeJournal();

    // Paused and Resumed arrive through one method with true and false. No frame is run, so the
    // notices are delivered within the call.
    world.DeliverNotice(ApplicationNotice::Paused);
    world.DeliverNotice(ApplicationNotice::Resumed);
    world.DeliverNotice(ApplicationNotice::Quit);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("a.OnApplicationPause(true)", "silenced.OnApplicationPause(true)",
                            "b.OnApplicationPause(true)", "a.OnApplicationPause(false)",
                            "silenced.OnApplicationPause(false)", "b.OnApplicationPause(false)",
                            "a.OnApplicationQuit", "silenced.OnApplicationQuit", "b.OnApplicationQuit"));

    // One hearer deactivating another and throwing: the deactivated one hears
    // nothing more, the rest still do, and the throw is logged with its path.
    LogCapture capture;
    world.DeliverNotice(ApplicationNotice::FocusLost);
    std::vector<std::string> journal = TakeJournal();
    // The OnDisable stands between a and b because the breaker acts during its own turn, before
    // that of "silenced", which therefore gets no focus call.
    EXPECT_THAT(journal, ElementsAre("a.OnApplicationFocus(false)", "silenced.OnDisable",
                                     "b.OnApplicationFocus(false)"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "breaker"), 1);
}

}  // namespace
