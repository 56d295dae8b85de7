/*
 * Checks a list that raises OnInsert and OnDelete around ordinary vector behaviour. Most
 * operations are rows of one table: a parameterised test fills a list, attaches a Recorder, runs
 * the operation and compares both the items and the exact sequence of events. Separate tests cover
 * bad positions, unsubscribing, use without subscribers and copying. Handlers read the list's
 * count while they run, which is how the tests pin down that events come after the change and not
 * before it.
 */
#include "src/save/PList.h"
#include "tests/support/CaseNames.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace reef::test {
namespace {

// One event as its handler saw it. The defaulted comparison covers all four fields, so comparing
// two vectors of these checks order, item, position and timing at once.
struct Seen {
    std::string kind;
    std::string item;
    int index;
    int countSeen;  // the list's count when the handler ran
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the same namespace as Seen.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.kind << "(" << s.item << "@" << s.index << ", count " << s.countSeen << ")";
}

// Records every event a list raises.
struct Recorder {
    std::vector<Seen> seen;
    void Insert(PList<std::string>& list, const PListEventArgs<std::string>& e) {
        seen.push_back({"insert", e.Item, e.Index, list.Count()});
    }
    void Delete(PList<std::string>& list, const PListEventArgs<std::string>& e) {
        seen.push_back({"delete", e.Item, e.Index, list.Count()});
    }
    // The handlers are bound to this object, so the recorder must stay alive and in place for as
    // long as the list may raise events.
    void Attach(PList<std::string>& list) {
        list.OnInsert += PList<std::string>::Handler(this, &Recorder::Insert);
        list.OnDelete += PList<std::string>::Handler(this, &Recorder::Delete);
    }
};

using Items = std::vector<std::string>;

TEST(PListTest, AddToEmptyListRaisesOneInsertSeenInTheNewState) {
    PList<int> list;
    std::vector<std::pair<int, int>> seen;
    // A count can never be -1, so a handler that did not run is told apart from one that saw an
    // empty list.
    int countSeen = -1;
    list.OnInsert += PList<int>::Handler::FromFunction([&](PList<int>& sender, const PListEventArgs<int>& e) {
        seen.emplace_back(e.Item, e.Index);
        countSeen = sender.Count();
    });
    list.Add(7);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(7, 0));
    EXPECT_EQ(countSeen, 1);
}

struct OperationCase {
    const char* name;
    Items start;
    std::function<void(PList<std::string>&)> operation;
    Items after;
    // In the order raised; an empty list means the operation has to be silent.
    std::vector<Seen> events;
};

class PListOperationTest : public ::testing::TestWithParam<OperationCase> {};

TEST_P(PListOperationTest, ChangesTheListThenRaisesItsEvents) {
    const OperationCase& c = GetParam();
    PList<std::string> list;
    // Filled before the recorder is attached, so the starting items cannot appear among the
    // events.
    list.items() = c.start;
    Recorder recorder;
    recorder.Attach(list);
    c.operation(list);
    EXPECT_EQ(list.items(), c.after);
    EXPECT_EQ(recorder.seen, c.events);
}

// Removal differs from insertion in its timing. RemoveRange(1, 2) on a, b, c, d takes the items
// one by one: b goes from index 1 and leaves 3, then c, which has moved to index 1, goes and
// leaves 2. Removing an absent item still raises a delete, with index -1 and the count unchanged.
// RemoveRange with a negative count does nothing, even though its index 5 is past the end.
INSTANTIATE_TEST_SUITE_P(
    Operations, PListOperationTest,
    ::testing::Values(
        OperationCase{"Add", {"a"}, [](auto& l) { l.Add("b"); }, {"a", "b"}, {{"insert", "b", 1, 2}}},
        OperationCase{"Insert",
                      {"a", "c"},
                      [](auto& l) { l.Insert(1, "b"); },
                      {"a", "b", "c"},
                      {{"insert", "b", 1, 3}}},
        OperationCase{
            "InsertAtEnd", {"a"}, [](auto& l) { l.Insert(1, "b"); }, {"a", "b"}, {{"insert", "b", 1, 2}}},
        // Each event of a range comes after the whole range is in place.
        OperationCase{"AddRange",
                      {"a", "b"},
                      [](auto& l) {
                          // The old count, 2, is the first index, so the events carry 2, 3 and 4,
                          // and each sees the final count of 5.
                          l.AddRange({"c", "d", "e"});
                      },
                      {"a", "b", "c", "d", "e"},
                      {{"insert", "c", 2, 5}, {"insert", "d", 3, 5}, {"insert", "e", 4, 5}}},
        OperationCase{"InsertRange",
                      {"a", "d"},
                      [](auto& l) {
                          // Index 1 pushes d back by two places; the events carry 1 and 2 and both
                          // see a count of 4.
                          l.InsertRange(1, {"b", "c"});
                      },
                      {"a", "b", "c", "d"},
                      {{"insert", "b", 1, 4}, {"insert", "c", 2, 4}}},
        OperationCase{"AddRangeOfItself",
                      {"a", "b"},
                      [](auto& l) { l.AddRange(l.items()); },
                      {"a", "b", "a", "b"},
                      {{"insert", "a", 2, 4}, {"insert", "b", 3, 4}}},
        OperationCase{"RemoveFirstOccurrence",
                      {"a", "b", "a"},
                      [](auto& l) { EXPECT_TRUE(l.Remove("a")); },
                      {"b", "a"},
                      {{"delete", "a", 0, 2}}},
        OperationCase{"RemoveAbsentStillRaises",
                      {"a", "b"},
                      [](auto& l) { EXPECT_FALSE(l.Remove("z")); },
                      {"a", "b"},
                      {{"delete", "z", -1, 2}}},
        OperationCase{
            "RemoveAt", {"a", "b", "c"}, [](auto& l) { l.RemoveAt(1); }, {"a", "c"}, {{"delete", "b", 1, 2}}},
        OperationCase{"RemoveRange",
                      {"a", "b", "c", "d"},
                      [](auto& l) { l.RemoveRange(1, 2); },
                      {"a", "d"},
                      {{"delete", "b", 1, 3}, {"delete", "c", 1, 2}}},
        OperationCase{"RemoveRangeOfNothing", {"a"}, [](auto& l) { l.RemoveRange(0, 0); }, {"a"}, {}},
        OperationCase{"RemoveRangeNegativeCount", {"a"}, [](auto& l) { l.RemoveRange(5, -1); }, {"a"}, {}},
        // Plain list operations stay silent.
        OperationCase{"AssignAndClearAreSilent",
                      {"a", "b"},
                      [](auto& l) {
                          // Writing through the index and clearing both change the list without an
                          // event, so a subscriber does not hear of them.
                          l[0] = "x";
                          l.Clear();
                      },
                      {},
                      {}}),
    CaseNamer());

TEST(PListTest, BadPositionsThrowAndLeaveTheListAsItWas) {
    PList<int> list{1, 2, 3};
    int events = 0;
    auto count =
        PList<int>::Handler::FromFunction([&](PList<int>&, const PListEventArgs<int>&) { ++events; });
    // One handler on both events, so a single counter shows whether a failed call raised anything.
    list.OnInsert += count;
    list.OnDelete += count;
    // With three items, 3 would still be a valid insert position, the end; 4 is the first bad one.
    // For RemoveAt below, 3 is already bad, because no item stands there.
    EXPECT_THROW(list.Insert(4, 9), std::out_of_range);
    EXPECT_THROW(list.Insert(-1, 9), std::out_of_range);
    EXPECT_THROW(list.RemoveAt(3), std::out_of_range);
    EXPECT_THROW(list.RemoveAt(-1), std::out_of_range);
    // A range that runs past the end removes nothing, not the part that fits.
    EXPECT_THROW(list.RemoveRange(2, 2), std::out_of_range);
    EXPECT_THROW(list.RemoveRange(-1, 1), std::out_of_range);
    EXPECT_THROW(list.at(3), std::out_of_range);
    // Checked after all the failed calls, so a change made by one of them before it threw would
    // show here.
    EXPECT_EQ(list.items(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(events, 0);
}

TEST(PListTest, UnsubscribedHandlersAreNotCalled) {
    PList<std::string> list;
    Recorder recorder;
    recorder.Attach(list);
    // A new handler made from the same object and method equals the subscribed one, so the
    // original need not be kept to unsubscribe it.
    list.OnInsert -= PList<std::string>::Handler(&recorder, &Recorder::Insert);
    list.Add("a");
    list.RemoveAt(0);
    // Only the delete remains, and its count of 0 shows that the item was gone when the handler
    // ran.
    EXPECT_EQ(recorder.seen, (std::vector<Seen>{{"delete", "a", 0, 0}}));
}

// The insertions build 0 to 6. Removing 6 and then index 0 leaves 1, 2, 3, 4, 5, and
// RemoveRange(1, 2) takes out 2 and 3.
TEST(PListTest, WithoutSubscribersBehavesAsAPlainList) {
    PList<int> list;
    list.Add(1);
    list.AddRange({2, 3, 4});
    list.Insert(0, 0);
    list.InsertRange(5, {5, 6});
    EXPECT_TRUE(list.Remove(6));
    EXPECT_FALSE(list.Remove(42));
    list.RemoveAt(0);
    list.RemoveRange(1, 2);
    EXPECT_EQ(list.items(), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(5), 2);
    EXPECT_TRUE(list.Contains(4));
}

TEST(PListTest, ACopyTakesTheItemsButNotTheSubscribers) {
    PList<std::string> list{"a"};
    Recorder recorder;
    recorder.Attach(list);
    PList<std::string> copy = list;
    // Had the copy taken the handlers along, this insert would reach the recorder.
    copy.Add("b");
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(copy.items(), (Items{"a", "b"}));
    EXPECT_EQ(list.items(), (Items{"a"}));
}

}  // namespace
}  // namespace reef::test
