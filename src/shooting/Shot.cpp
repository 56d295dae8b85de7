/*
 * Works out where a shot starts and how hard it strikes. The start depends on the gun's position
 * and the view's yaw; the strength is the product of the selected gun's and ammunition's power,
 * with fallbacks where the save names no known row.
 */
#include "src/shooting/Shot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "src/data/MyData.h"
#include "src/save/SaveData.h"

namespace reef {

namespace {
// Standard ammunition: what a record without a selected ammunition fires.
constexpr int kStandardAmmunition = 1001;
// Units ahead of the gun along the view's yaw.
constexpr float kOriginAhead = 5.0f;
}  // namespace

glm::vec3 ShotOrigin(engine::World& world, engine::Transform* gun) {
    float yaw = gun->eulerAngles().y;
    engine::GameObject* sceneCamera = world.Find("SceneCamera");
    // The camera's first child gives the view's yaw; without it the gun's own yaw is used.
    if (sceneCamera != nullptr && sceneCamera->transform()->childCount() > 0) {
        yaw = sceneCamera->transform()->GetChild(0)->eulerAngles().y;
    }
    // Brings a yaw such as -90 to 270 before the conversion. Pitch is left out, so the origin
    // stays level with the gun: yaw 90 puts it 5 units along +x.
    const float a = glm::radians(std::fmod(yaw + 360.0f, 360.0f));
    return gun->position() + glm::vec3(1, 0, 0) * std::sin(a) * kOriginAhead +
           glm::vec3(0, 0, 1) * std::cos(a) * kOriginAhead;
}

int ShotPower(const MyWeaponData& held, bool& warned) {
    const SaveData& save = SaveData::Instance();
    const MyWeaponData* gun = MyData::GetMyWeaponDataByID(save.nowSelectWeapon);
    if (gun == nullptr) {
        // An unknown selection falls back to the weapon the caller holds.
        gun = &held;
    }
    const MyWeaponData* ammo = MyData::GetMyWeaponDataByID(save.nowSelectWeapon2);
    if (ammo == nullptr) {
        ammo = MyData::GetMyWeaponDataByID(kStandardAmmunition);
    }
    if (ammo == nullptr) {
        // The caller owns the flag, so the warning appears once for as long as that flag is kept.
        if (!warned) {
            warned = true;
            engine::log::Warning(
                "shot power: Datas/WeaponData has neither ammunition {} nor the standard {}; bullets strike "
                "with 0",
                save.nowSelectWeapon2, kStandardAmmunition);
        }
        return 0;
    }
    // In double and bounded, so twice it (a head shot) still fits an int.
    const double power = static_cast<double>(gun->power) * static_cast<double>(ammo->power);
    return static_cast<int>(std::clamp(power, 0.0, static_cast<double>(kMaxShotPower)));
}

}  // namespace reef
