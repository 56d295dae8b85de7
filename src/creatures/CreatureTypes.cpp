/*
 * Binds each creature component class to the string a prefab document names it by; changing a
 * string breaks documents that use it.
 */
#include "src/creatures/CreatureTypes.h"

#include "src/creatures/ShootingBase.h"
#include "src/creatures/ShootingBase_getparent.h"
#include "src/creatures/SkinnedBody.h"

namespace reef {

void RegisterCreatureTypes(engine::ComponentRegistry& registry) {
    registry.Add<ShootingBase>("ShootingBase");
    registry.Add<ShootingBase_getparent>("ShootingBase_getparent");
    registry.Add<SkinnedBody>("SkinnedBody");
}

}  // namespace reef
