// The gun figures the shop shows and the sounds each gun's animation events play.
#include <gtest/gtest.h>

#include "src/shooting/EWeaponName.h"
#include "src/shooting/WeaponStats.h"
#include "tests/src/shooting/WeaponFixture.h"

namespace reef::test {
namespace {

MyWeaponData Gun(const std::string& prefab, const std::string& type = "SR") {
    MyWeaponData row;
    row.prefab_name = prefab;
    row.Type = type;
    return row;
}

TEST(WeaponSounds, EachGunPlaysItsOwnFamilyOrTheNearestOlderOne) {
    struct Case {
        const char* prefab;
        int event;
        const char* sound;
    } cases[] = {
        {"SR01", 1, "SR01_换弹"},
        {"SR01", 2, "SR01_上膛"},
        {"SR05", 1, "SR05_换弹"},
        {"SR01", 0, "SR01"},
        {"ShotGun03", 2, "ShotGun03_上膛"},
        // Newer than the recorded sounds: the newest older family of the kind.
        {"SR06", 1, "SR05_换弹"},
        {"SR06", 2, "SR05_上膛"},
        {"Pistol02", 3, "Pistol02_瞄准"},
        {"SMG03", 1, "SMG03_换弹"},
        // No pistol has a chamber sound; ammunition has none at all.
        {"Pistol01", 2, ""},
        {"Bullet01", 1, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeaponSoundName(Gun(c.prefab), c.event), c.sound) << c.prefab << " event " << c.event;
    }
}

TEST_F(WeaponTest, EveryShippedGunHasAReloadSound) {
    for (const MyWeaponData& row : MyData::myweapondatas()) {
        if (row.Type != "BULLET") {
            EXPECT_FALSE(WeaponSoundName(row, 1).empty()) << "gun " << row.id << " " << row.prefab_name;
        }
    }
}

TEST_F(WeaponTest, PowerOfAReleaseCountsEveryPelletAndBurstShot) {
    struct Case {
        int id;
        int shots;
    } cases[] = {{kSniper, 1}, {kPistol, 1}, {kShotgun, 5}, {kSmg, 3}};
    for (const Case& c : cases) {
        const MyWeaponData* row = MyData::GetMyWeaponDataByID(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(ShotsPerRelease(*world, *row), c.shots) << row->prefab_name;
        EXPECT_FLOAT_EQ(PowerPerRelease(*world, *row), row->power * static_cast<float>(c.shots));
    }
    // A template that cannot be read counts one shot.
    MyWeaponData missing = Gun("NoSuchGun", "ShotGun");
    EXPECT_EQ(ShotsPerRelease(*world, missing), 1);
}

}  // namespace
}  // namespace reef::test
