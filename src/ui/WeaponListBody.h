#pragma once
// One entry of the weapon screen's list: the weapon's picture and name, the
// selection frame and the equipped marker. While the entry is shown its own
// preview model is switched on, so its picture is rendered.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/data/MyWeaponData.h"

namespace reef {

class WeaponPanel;

class WeaponListBody : public engine::Component {
public:
    int ID = 0;  // weapon id
    int id = 0;  // index in the open tab's list
    engine::Ref<engine::RawImage> GunImage;
    // Holds one preview model per weapon, each named after its model.
    engine::Ref<engine::Transform> WeapenModel;
    MyWeaponData weaponData;
    engine::Ref<engine::Image> usethis;      // selection frame
    engine::Ref<engine::GameObject> using_;  // equipped marker
    engine::Ref<engine::Text> nameText;      // the weapon's name
    engine::Ref<engine::Button> button;      // this object's button when empty
    int mItemDataIndex = -1;                 // child of WeapenModel that is this weapon's model
    engine::Ref<WeaponPanel> weapon;

    // Binds the entry's press to `clicked`.
    void Init();
    // Stores the row, picture and owning panel, and finds the entry's preview model.
    void SetItemData(const MyWeaponData& itemData, uint32_t tex, WeaponPanel* panel);
    void clicked();

    void OnEnable() override;
    void OnDisable() override;

    // The entry's preview model, or null when it has none.
    engine::GameObject* Model() const;

    static void Reflect(engine::TypeBuilder<WeaponListBody>& t);

private:
    engine::Routine ShowModelNextFrame();
    engine::RoutineHandle showing_{};
    bool bound_ = false;
};

}  // namespace reef
