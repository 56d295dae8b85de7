/*
 * Hands three component classes to the caller's registry, under strings spelled like the class
 * names; it keeps no state.
 */
#include "src/ui/WeaponShopTypes.h"

#include "src/ui/GetFreeWeapon.h"
#include "src/ui/WeaponListBody.h"
#include "src/ui/WeaponPanel.h"

namespace reef {

void RegisterWeaponShopTypes(engine::ComponentRegistry& registry) {
    registry.Add<WeaponPanel>("WeaponPanel");
    registry.Add<WeaponListBody>("WeaponListBody");
    registry.Add<GetFreeWeapon>("GetFreeWeapon");
}

}  // namespace reef
