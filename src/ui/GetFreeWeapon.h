#pragma once
// The one-time offer of a free special ammunition, opened by the stage panel
// after the player gave up a lost battle: the model's picture under light
// rays, its attack multiplier, and a yes button that equips it.

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/data/MyWeaponData.h"
#include "src/ui/UIBase.h"

namespace reef {

class GetFreeWeapon : public UIBase {
public:
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Button> yes;
    engine::Ref<engine::RawImage> showimg;
    // The weapon offered, set in the template.
    int weaponid = 0;
    engine::Ref<engine::Text> atk;
    engine::Ref<engine::Text> nameText;  // the offered weapon's name
    // The weapon screen's preview stage (empty when there is no weapon screen).
    engine::Ref<engine::Transform> weaponmodel;
    engine::Ref<engine::GameObject> weaponmodelobj;
    engine::Ref<engine::GameObject> guang;  // the light rays
    MyWeaponData itemData;

    void Awake() override;
    void Start() override;
    void OnEnter() override;
    void OnExitend() override;

    void closethis();
    void changeweapon();

    static void Reflect(engine::TypeBuilder<GetFreeWeapon>& t);
};

}  // namespace reef
