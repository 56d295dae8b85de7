/*
 * Counts the bullets of one release from the gun's template, so no live weapon is needed.
 * PowerPerRelease multiplies the row's power by that count.
 */
#include "src/shooting/WeaponStats.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/data/WeaponType.h"
#include "src/shooting/WeaponScript.h"

namespace reef {

int ShotsPerRelease(engine::World& world, const MyWeaponData& row) {
    const std::optional<WeaponType> type = ParseWeaponType(row.Type);
    // An unknown type counts as one shot too, and the template is not loaded for it.
    if (!type || (*type != WeaponType::ShotGun && *type != WeaponType::SMG)) {
        return 1;
    }
    engine::IResourceProvider* resources = world.resources();
    const std::string path = std::string("Prefabs/Weapons/") + row.prefab_name;
    engine::GameObject* prefab = resources != nullptr ? resources->LoadPrefab(path) : nullptr;
    const WeaponScript* gun =
        prefab != nullptr ? prefab->GetComponentInChildren<WeaponScript>(true) : nullptr;
    if (gun == nullptr) {
        engine::log::Warning("weapon {} ({}): no WeaponScript in {}; counted as one shot per release", row.id,
                             row.name, path);
        return 1;
    }
    if (*type == WeaponType::ShotGun) {
        // An empty spawn list would give 0 and so no power at all, hence the floor of 1. With 8
        // points and power 5, PowerPerRelease returns 40.
        return std::max<int>(1, static_cast<int>(gun->shotGunBulletPosList.size()));
    }
    return std::max(1, gun->autoFireNum);
}

float PowerPerRelease(engine::World& world, const MyWeaponData& row) {
    return row.power * static_cast<float>(ShotsPerRelease(world, row));
}

}  // namespace reef
