#pragma once
// The starter-weapon offer: a gun shown turning on the weapon screen's preview
// stage with its bullets and power, claimed (only with the game manager's test
// switch on) into the owned guns and selected for the next stage.

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class RookiePanel : public UIBase {
public:
    // The gun offered, by its weapon id.
    static constexpr int kOfferedWeapon = 2;

    engine::Ref<engine::Button> btn_No;
    engine::Ref<engine::Button> btn_AdFree;
    engine::Ref<engine::RawImage> rawImage_Weapon;
    engine::Ref<engine::Text> text_Bullet;
    engine::Ref<engine::Text> text_Power;
    engine::Ref<engine::Text> text_Name;
    // The preview model borrowed from the weapon screen while the offer shows.
    engine::Ref<engine::GameObject> tempObj;
    int WeaponIndex = kOfferedWeapon;

    void Awake() override;
    void OnEnter() override;
    void OnExitend() override;

    void NoClick();
    // The claim: only with the test switch on.
    void AdFreeClick();

    static void Reflect(engine::TypeBuilder<RookiePanel>& t);

private:
    void ReturnModel();
    bool claimed_ = false;
};

}  // namespace reef
