/*
 * Exercises a static event table that maps an event code to a chain of typed callbacks. Listeners
 * write what they receive into one shared list, so each test can check who was called, with which
 * values and in what order. The argument types of the first listener fix the type of the event
 * until its last listener goes; mismatched calls throw an error with an exact text. The table
 * outlives a single test, so the fixture resets it before and after each one. The last test covers
 * the callback type alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "src/core/EventCenter.h"

using namespace reef;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Writes its name and the arguments to a list shared with other listeners, such as "A:5" or
// "A:3,30". The differing signatures let a test subscribe one receiver with matching or clashing
// types.
struct Listener {
    std::vector<std::string>* out;
    std::string name;
    void OnScore(int v) { out->push_back(name + ":" + std::to_string(v)); }
    void OnPair(int a, int b) { out->push_back(name + ":" + std::to_string(a) + "," + std::to_string(b)); }
    void OnText(std::string s) { out->push_back(name + ":" + s); }
    void OnNothing() { out->push_back(name); }
};

// A scene listener: a component that subscribes and is destroyed without unsubscribing.
struct PanelListener : engine::Component {
    std::vector<std::string>* out = nullptr;
    void OnScore(int v) { out->push_back("panel:" + std::to_string(v)); }
};

// Both resets are needed because the table is static: callbacks left behind would point at the
// listeners of a fixture that is already gone.
class EventCenterTest : public ::testing::Test {
protected:
    void SetUp() override { EventCenter::Reset(); }
    void TearDown() override { EventCenter::Reset(); }
    std::vector<std::string> out;
    Listener a{&out, "A"}, b{&out, "B"};
};

// Returns the text of an event error, or an empty string when nothing was thrown, which then fails
// the comparison with an expected message. Exceptions of other types pass through to gtest.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EventCenterError& e) {
        return e.what();
    }
    return "";
}

TEST_F(EventCenterTest, ErrorsCarryTheirTextsAndLeaveTheTableAsItWas) {
    using CB = CallBack<int>;
    // This subscription fixes AddScore to one int, and the cases below clash with it, except the
    // one for ShowTips, which has no entry at all.
    EventCenter::AddListener(EventTypeEnum::AddScore, CB(&a, &Listener::OnScore));
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    const Case cases[] = {
        {"broadcast with another arity", [] { EventCenter::Broadcast(EventTypeEnum::AddScore, 1, 2); },
         "广播事件错误：事件AddScore对应委托具有不同的类型"},
        {"broadcast with another type",
         [] { EventCenter::Broadcast(EventTypeEnum::AddScore, std::string("x")); },
         "广播事件错误：事件AddScore对应委托具有不同的类型"},
        {"add a string listener to an int event",
         [this] {
             EventCenter::AddListener(EventTypeEnum::AddScore, CallBack<std::string>(&b, &Listener::OnText));
         },
         "尝试为事件AddScore添加不同类型的委托，当前事件所对应的委托是CallBack<int>"
         "，要添加的委托类型为CallBack<string>"},
        {"remove from an event never subscribed",
         [this] {
             EventCenter::RemoveListener(EventTypeEnum::ShowTips,
                                         CallBack<std::string>(&a, &Listener::OnText));
         },
         "移除监听错误：没有事件码ShowTips"},
        {"remove another type",
         [this] {
             EventCenter::RemoveListener(EventTypeEnum::AddScore, CallBack<int, int>(&a, &Listener::OnPair));
         },
         "移除监听错误：尝试为事件AddScore移除不同类型的委托，当前委托类型为CallBack<int>"
         "，要移除的委托类型为CallBack<int, int>"},
    };
    for (const Case& c : cases) {
        // The cases run in order against the same table, so a failed call that changed it would
        // also disturb the ones after it.
        EXPECT_EQ(ErrorOf(c.call), c.message) << c.what;
    }
    // The first listener is still there and still the only one.
    EventCenter::Broadcast(EventTypeEnum::AddScore, 5);
    EXPECT_THAT(out, ElementsAre("A:5"));
}

TEST_F(EventCenterTest, BroadcastWithoutListenersDoesNothing) {
    EXPECT_NO_THROW(EventCenter::Broadcast(EventTypeEnum::AddScore, 1000));
    EXPECT_NO_THROW(EventCenter::Broadcast(EventTypeEnum::InitializeAD));
    EXPECT_FALSE(EventCenter::HasListeners(EventTypeEnum::AddScore));
}

// With the chain A, B, A, removing A must take away the last entry and leave A, B. Taking the
// first one would leave B, A and change the call order.
TEST_F(EventCenterTest, OrderDuplicatesAndRemovalOfTheLastOccurrence) {
    using CB = CallBack<int>;
    EventCenter::AddListener(EventTypeEnum::ADdoubleget, CB(&a, &Listener::OnScore));
    EventCenter::AddListener(EventTypeEnum::ADdoubleget, CB(&b, &Listener::OnScore));
    EventCenter::AddListener(EventTypeEnum::ADdoubleget, CB(&a, &Listener::OnScore));
    EventCenter::Broadcast(EventTypeEnum::ADdoubleget, 1);
    EXPECT_THAT(out, ElementsAre("A:1", "B:1", "A:1"));
    out.clear();
    // A newly made callback naming the same receiver and operation unsubscribes.
    EventCenter::RemoveListener(EventTypeEnum::ADdoubleget, CB(&a, &Listener::OnScore));
    EventCenter::Broadcast(EventTypeEnum::ADdoubleget, 2);
    EXPECT_THAT(out, ElementsAre("A:2", "B:2"));
}

TEST_F(EventCenterTest, RemovingTheLastListenerRemovesTheKey) {
    using CB = CallBack<int, int>;
    EventCenter::AddListener(EventTypeEnum::Text_BulletNumByString, CB(&a, &Listener::OnPair));
    EventCenter::RemoveListener(EventTypeEnum::Text_BulletNumByString, CB(&a, &Listener::OnPair));
    EXPECT_FALSE(EventCenter::HasListeners(EventTypeEnum::Text_BulletNumByString));
    EXPECT_NO_THROW(
        EventCenter::Broadcast(EventTypeEnum::Text_BulletNumByString, 1));  // no key, no type check
    // Once the last listener is gone, a second removal gives the same error as for an event that
    // was never subscribed.
    EXPECT_EQ(ErrorOf([this] {
                  EventCenter::RemoveListener(EventTypeEnum::Text_BulletNumByString,
                                              CB(&a, &Listener::OnPair));
              }),
              "移除监听错误：没有事件码Text_BulletNumByString");
    // Removing a callback that was never added leaves the others.
    EventCenter::AddListener(EventTypeEnum::Text_BulletNumByString, CB(&a, &Listener::OnPair));
    // The key exists and the types match, so an unknown receiver is ignored without an error,
    // unlike the missing key above.
    EventCenter::RemoveListener(EventTypeEnum::Text_BulletNumByString, CB(&b, &Listener::OnPair));
    EventCenter::Broadcast(EventTypeEnum::Text_BulletNumByString, 3, 30);
    EXPECT_THAT(out, ElementsAre("A:3,30"));
}

// A literal or a char pointer is not a std::string, so Broadcast has to convert its text arguments
// before it compares types. Otherwise these calls would fail with the type mismatch error.
TEST_F(EventCenterTest, StringLiteralsReachStringListeners) {
    EventCenter::AddListener(EventTypeEnum::ShowTips, CallBack<std::string>(&a, &Listener::OnText));
    EXPECT_NO_THROW(EventCenter::Broadcast(EventTypeEnum::ShowTips, "金币不足"));
    const char* dynamicText = "ok";
    EventCenter::Broadcast(EventTypeEnum::ShowTips, dynamicText);
    EXPECT_THAT(out, ElementsAre("A:金币不足", "A:ok"));
}

TEST_F(EventCenterTest, ZeroArgumentEvents) {
    EventCenter::AddListener(EventTypeEnum::InitializeAD, CallBack<>(&a, &Listener::OnNothing));
    EventCenter::Broadcast(EventTypeEnum::InitializeAD);
    EXPECT_THAT(out, ElementsAre("A"));
}

TEST_F(EventCenterTest, DestroyedListenerIsSkippedAndDropped) {
    engine::World world;
    auto* panel = world.CreateGameObject("BattlePanel")->AddComponent<PanelListener>();
    panel->out = &out;
    EventCenter::AddListener(EventTypeEnum::AddScore, CallBack<int>(panel, &PanelListener::OnScore));
    EventCenter::Broadcast(EventTypeEnum::AddScore, 1);
    // The object is gone at once, without waiting for a frame, so the next broadcast meets a
    // callback whose receiver no longer exists. The panel pointer must not be used after this.
    world.DestroyImmediate(panel->gameObject());
    EventCenter::Broadcast(EventTypeEnum::AddScore, 2);  // must not call into the freed panel
    EXPECT_THAT(out, ElementsAre("panel:1"));
    // Dropping the dead callback emptied the chain, so the event counts as having no listeners,
    // just as after an ordinary removal.
    EXPECT_FALSE(EventCenter::HasListeners(EventTypeEnum::AddScore));
}

// The first broadcast must still reach B although the chain changes while it is being walked. The
// second finds only B, because the removal has taken effect by then.
TEST_F(EventCenterTest, ListenerRemovingItselfDuringBroadcastDoesNotBreakIt) {
    struct SelfRemover {
        std::vector<std::string>* out;
        void On(int v) {
            out->push_back("self:" + std::to_string(v));
            // A new callback with the same receiver and method equals the subscribed one, so a
            // listener can remove itself without keeping the original.
            EventCenter::RemoveListener(EventTypeEnum::AddScore, CallBack<int>(this, &SelfRemover::On));
        }
    } self{&out};
    EventCenter::AddListener(EventTypeEnum::AddScore, CallBack<int>(&self, &SelfRemover::On));
    EventCenter::AddListener(EventTypeEnum::AddScore, CallBack<int>(&b, &Listener::OnScore));
    EventCenter::Broadcast(EventTypeEnum::AddScore, 1);
    EventCenter::Broadcast(EventTypeEnum::AddScore, 2);
    EXPECT_THAT(out, ElementsAre("self:1", "B:1", "B:2"));
}

// Listeners run in the order they were added, so the throwing one comes first and B is never
// called. The exception keeps its own type and is not turned into an event error.
TEST_F(EventCenterTest, ListenerExceptionStopsTheRestAndReachesTheBroadcaster) {
    struct Thrower {
        void On(int) { throw std::runtime_error("listener failed"); }
    } thrower;
    EventCenter::AddListener(EventTypeEnum::AddScore, CallBack<int>(&thrower, &Thrower::On));
    EventCenter::AddListener(EventTypeEnum::AddScore, CallBack<int>(&b, &Listener::OnScore));
    EXPECT_THROW(EventCenter::Broadcast(EventTypeEnum::AddScore, 1), std::runtime_error);
    EXPECT_TRUE(out.empty());
}

// Both lambdas have the same body, yet they must differ, because identity comes from the
// FromFunction call and is shared by copies. Removing a copy of the first leaves the second: one
// call, where two would mean that nothing was removed and none that both were.
TEST(CallBackTest, LambdasEqualOnlyToTheirCopies) {
    int calls = 0;
    auto one = CallBack<int>::FromFunction([&](int) { ++calls; });
    auto other = CallBack<int>::FromFunction([&](int) { ++calls; });
    CallBack<int> combined;
    combined += one;
    combined += other;
    combined -= CallBack<int>(one);
    combined(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(one == other);
}

}  // namespace
