#pragma once
// A weapon in the player's hands for tests: it keeps the row it is handed,
// answers with that row's bullets, and counts how often it is enabled. Its
// gun camera is whatever `gunCamera` names (a template field), null by default.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "src/data/MyWeaponData.h"
#include "src/game/IPlayerWeapon.h"

namespace reef::test {

class FakeWeapon : public engine::Component, public IPlayerWeapon {
public:
    int id = 0;
    MyWeaponData mData;
    int enables = 0;
    engine::Ref<engine::Transform> gunCamera;

    void SetWeapon(int weaponId, const MyWeaponData& row) override {
        id = weaponId;
        mData = row;
    }
    int WeaponId() const override { return id; }
    const MyWeaponData& WeaponRow() const override { return mData; }
    int BulletCount() const override { return mData.bulletCount; }
    engine::Transform* GunCamera() const override { return gunCamera.get(); }
    void OnEnable() override { ++enables; }

    static void Reflect(engine::TypeBuilder<FakeWeapon>& type) {
        type.Field("gunCamera", &FakeWeapon::gunCamera);
    }
};

}  // namespace reef::test
