// The target readout: what the aim ray rests on, and the health displays.

#include "tests/src/shooting/WeaponFixture.h"

namespace reef::test {
namespace {

TEST_F(WeaponTest, AimRayOnAChildColliderShowsTheAncestorsInfo) {
    ReadoutCreature* shark = AddCreature("shark", 12.0f);
    StartWeapon(kPistol);
    Frames(2);
    EXPECT_EQ(screen.name, "鲨鱼");
    EXPECT_EQ(screen.describe, "500");
    EXPECT_EQ(screen.danger, 80);
    EXPECT_TRUE(screen.imagesShown);
    EXPECT_GT(shark->opens, 0);
    EXPECT_EQ(weapon->lasthitc.get(), static_cast<IShowBloodUI*>(shark));

    const int closedBefore = shark->closes;
    // Out of the battle the readout clears and the display closes.
    gm->gameState = GameState::Menu;
    Frames(1);
    EXPECT_EQ(screen.name, "");
    EXPECT_FALSE(screen.imagesShown);
    EXPECT_EQ(screen.danger, -1);
    EXPECT_EQ(shark->closes, closedBefore + 1) << closedBefore << " opens " << shark->opens;
}

TEST_F(WeaponTest, InfoLinesFillTheLabels) {
    struct Case {
        const char* info;
        const char* name;
        const char* describe;
        int danger;
    };
    const Case cases[] = {
        {"石斑鱼\n120\n30", "石斑鱼", "120", 30},
        {"海龟\n80", "海龟", "80", -1},  // ground-animal style: no danger line
        {"海星", "海星", "", -1},
        {"鳗鱼\n60\n高", "鳗鱼", "60", -1},  // a danger that is not a number hides the label
    };
    StartWeapon(kSniper);
    // Off the aim axis, so only the direct calls below target it.
    ReadoutCreature* fish = AddCreature("fish", 12.0f);
    fish->transform()->SetPosition(glm::vec3(80, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        fish->info = c.info;
        weapon->OnDistargeted();
        weapon->OnTargeted(HitOn(fish));
        EXPECT_EQ(screen.name, c.name);
        EXPECT_EQ(screen.describe, c.describe);
        EXPECT_EQ(screen.danger, c.danger);
    }
    // Sniper readouts keep their own layout.
    EXPECT_EQ(screen.placed, 0);
}

TEST_F(WeaponTest, MovingTheAimClosesTheFirstDisplayUnlessItCharges) {
    StartWeapon(kPistol);
    ReadoutCreature* a = AddCreature("a", 12.0f);
    ReadoutCreature* b = AddCreature("b", 12.0f);
    a->transform()->SetPosition(glm::vec3(80, 0, 0));
    b->transform()->SetPosition(glm::vec3(-80, 0, 0));

    weapon->OnTargeted(HitOn(a));
    weapon->OnTargeted(HitOn(a));
    EXPECT_EQ(a->closes, 0);
    weapon->OnTargeted(HitOn(b));
    EXPECT_EQ(a->closes, 1);
    EXPECT_GT(b->opens, 0);
    EXPECT_EQ(screen.name, "鲨鱼");  // refilled for the new target

    b->state = AnimalState::runtoattack;
    weapon->OnDistargeted();
    EXPECT_EQ(b->closes, 0);
    EXPECT_FALSE(weapon->lasthitc);
    EXPECT_FALSE(weapon->lastestate);
}

TEST_F(WeaponTest, DestroyedTargetLeavesTheReadoutSafe) {
    StartWeapon(kPistol);
    ReadoutCreature* a = AddCreature("a", 12.0f);
    a->transform()->SetPosition(glm::vec3(80, 0, 0));
    weapon->OnTargeted(HitOn(a));
    ASSERT_TRUE(weapon->lasthitc);
    world->Destroy(a->gameObject());
    Frames(2);
    EXPECT_FALSE(weapon->lasthitc);
    weapon->OnDistargeted();
    EXPECT_EQ(screen.name, "");
}

}  // namespace
}  // namespace reef::test
