/*
 * Runs a table of cases through CreatureAlarm::Raise to see which creatures around a struck one
 * flee, charge or do nothing. Each case puts one neighbour on the x axis, raises an alarm at the
 * origin with an influence length of 10, and compares the neighbour's own counters with the totals
 * in the AlarmResult.
 */
#include "src/creatures/CreatureAlarm.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/CaseNames.h"
#include "tests/support/FakeCreatures.h"

namespace reef::test {
namespace {

// Says which alarm interfaces the neighbour's component implements; Make picks the fake class to
// match.
enum class Offers { FleeOnly, RunAttackOnly, Both, Neither };

struct AlarmCase {
    const char* what;
    Offers offers;
    int attackRatio;
    AnimalState state;
    // Measured from the origin, where the alarm is raised.
    float distance;
    int expectFlees;
    int expectCharges;
};

// Returns the common base, so a test can set the state and read the counters whichever class was
// made. Neither leaves the switch and gets a plain FakeCreature, which has no alarm interface.
FakeCreature* Make(engine::World& world, Offers offers, const glm::vec3& at) {
    engine::GameObject* go = world.CreateGameObject("creature");
    go->transform()->SetPosition(at);
    switch (offers) {
        case Offers::FleeOnly:
            return go->AddComponent<TimidCreature>();
        case Offers::RunAttackOnly:
            return go->AddComponent<AggressiveCreature>();
        case Offers::Both:
            return go->AddComponent<BothCreature>();
        case Offers::Neither:
            break;
    }
    return go->AddComponent<FakeCreature>();
}

class CreatureAlarmCases : public testing::TestWithParam<AlarmCase> {};

TEST_P(CreatureAlarmCases, ReachesOnlyLivingCreaturesThatOfferTheMatchingInterface) {
    const AlarmCase& c = GetParam();
    engine::World world;
    // Alive, at the origin, timid by default and able to flee: being the struck creature is the
    // one thing that keeps it from being alarmed. It is also in the list passed to Raise, so that
    // exclusion is really put to the test.
    FakeCreature* struck = Make(world, Offers::Both, glm::vec3(0.0f));
    FakeCreature* neighbour = Make(world, c.offers, glm::vec3(c.distance, 0.0f, 0.0f));
    neighbour->attack = c.attackRatio;
    neighbour->current = c.state;

    AlarmResult result = CreatureAlarm::Raise(struck, glm::vec3(0.0f), {struck, neighbour}, 10.0f);

    EXPECT_EQ(neighbour->flees, c.expectFlees) << c.what;
    EXPECT_EQ(neighbour->charges, c.expectCharges) << c.what;
    EXPECT_EQ(result.fled, c.expectFlees) << c.what;
    EXPECT_EQ(result.charged, c.expectCharges) << c.what;
    EXPECT_EQ(struck->flees + struck->charges, 0) << "the struck creature is never alarmed: " << c.what;
}

// The rows sit on both sides of two borders: an attackRatio of 50 charges and 49 does not, and a
// distance of 10 is reached while 10.01 is not. The ratio alone picks the reaction, so a flee-only
// creature at 90 does nothing instead of falling back to fleeing. The states flee and runtoattack
// do not hold an alarm back, but die does.
INSTANTIATE_TEST_SUITE_P(
    Alarm, CreatureAlarmCases,
    testing::Values(
        AlarmCase{"timid and flee-capable flees", Offers::FleeOnly, 10, AnimalState::wander, 3, 1, 0},
        AlarmCase{"flee-only never charges, whatever its attackRatio", Offers::FleeOnly, 90,
                  AnimalState::wander, 3, 0, 0},
        AlarmCase{"flee-only at exactly 50 does not charge either", Offers::FleeOnly, 50, AnimalState::wander,
                  3, 0, 0},
        AlarmCase{"aggressive and charge-capable charges", Offers::RunAttackOnly, 50, AnimalState::wander, 3,
                  0, 1},
        AlarmCase{"charge-only that is timid does nothing", Offers::RunAttackOnly, 49, AnimalState::wander, 3,
                  0, 0},
        AlarmCase{"both, aggressive: charges only", Offers::Both, 75, AnimalState::flee, 3, 0, 1},
        AlarmCase{"both, timid: flees only", Offers::Both, 0, AnimalState::runtoattack, 3, 1, 0},
        AlarmCase{"a dead timid creature gets no alarm", Offers::Both, 0, AnimalState::die, 3, 0, 0},
        AlarmCase{"a dead aggressive creature gets no alarm", Offers::Both, 90, AnimalState::die, 3, 0, 0},
        AlarmCase{"exactly at the influence length is reached", Offers::Both, 0, AnimalState::wander, 10, 1,
                  0},
        AlarmCase{"beyond the influence length is not", Offers::Both, 0, AnimalState::wander, 10.01f, 0, 0},
        AlarmCase{"no alarm interface at all", Offers::Neither, 0, AnimalState::wander, 3, 0, 0}),
    CaseNamer());

TEST(CreatureAlarm, ToleratesEmptyEntriesAndNoStruckCreature) {
    engine::World world;
    FakeCreature* near = Make(world, Offers::FleeOnly, glm::vec3(1.0f, 0.0f, 0.0f));
    // With no struck creature nobody is left out, and the null entry is passed over. The other one
    // stands 1 away, within the length of 5, and flees because its attackRatio is 0 by default.
    AlarmResult result = CreatureAlarm::Raise(nullptr, glm::vec3(0.0f), {nullptr, near}, 5.0f);
    EXPECT_EQ(result.fled, 1);
    EXPECT_EQ(near->flees, 1);
}

}  // namespace
}  // namespace reef::test
