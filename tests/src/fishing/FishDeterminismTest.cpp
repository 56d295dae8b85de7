#include "tests/src/fishing/FishFixture.h"

namespace reef::test {
namespace {

struct FishSnapshot {
    bool alive;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 target;
    int hp;
    fish_state staten;
    bool operator==(const FishSnapshot&) const = default;
};

// A small stage: a school of several species, shot twice (the lionfish then
// charges the player), run for 400 frames.
class DeterminismRun : public FishTest {
public:
    std::vector<FishSnapshot> Run(uint32_t seed) {
        MakeWorld(seed);
        std::vector<engine::Ref<BirdBase>> school;
        for (int id : {kClownfish, kLionfish, kPuffer, kEel, kSquid, kClownfish}) {
            school.emplace_back(SpawnById(id, 1.0f));
        }
        school.emplace_back(Spawn<Fish_Puffer>(kPuffer));
        school.emplace_back(Spawn<Fish_Eel>(kEel));
        Frames(100);
        // A body hit that leaves the lionfish at half the share of health at which it charges.
        BirdBase* lionfish = school[1].get();
        const int left = static_cast<int>(lionfish->CurrentHp() * lionfish->atkRatio / 200.0f);
        lionfish->Attacked(lionfish->CurrentHp() - left, lionfish->transform(), true);
        Frames(100);
        school[0]->Attacked(30, school[0]->transform(), false);
        Frames(200);
        std::vector<FishSnapshot> out;
        for (const auto& fish : school) {
            if (BirdBase* f = fish.get()) {
                out.push_back({true, f->transform()->position(), f->transform()->rotation(), f->nextv3,
                               f->CurrentHp(), f->staten});
            } else {
                out.push_back({false, {}, {}, {}, 0, fish_state::die});
            }
        }
        return out;
    }
};

TEST_F(DeterminismRun, AFixedSeedEndsInTheSameStateTwice) {
    const auto first = Run(77);
    const auto second = Run(77);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_FALSE(first[1].alive) << "the charging lionfish reached the player";
    EXPECT_EQ(attackEvents, 2) << "once per run";
    EXPECT_TRUE(first == second);
    const auto other = Run(78);
    EXPECT_FALSE(first == other) << "the seed does drive the run";
}

}  // namespace
}  // namespace reef::test
