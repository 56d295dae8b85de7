/*
 * Binds component classes to the names under which documents refer to them.
 */
#include "src/shooting/ShootingTypes.h"

#include "src/shooting/CameraControl.h"
#include "src/shooting/GUNController.h"
#include "src/shooting/LoadData.h"
#include "src/shooting/PlayerPointReset.h"
#include "src/shooting/Rotate.h"
#include "src/shooting/ScemeMove.h"
#include "src/shooting/Shaking.h"
#include "src/shooting/StartBullet.h"
#include "src/shooting/WeaponScript.h"
#include "src/shooting/moveposition.h"

namespace reef {

// Each string is the key that scene and weapon documents use, so renaming one here means changing
// those documents too. A component type that documents should be able to name needs its own line,
// and its header included above.
void RegisterWeaponTypes(engine::ComponentRegistry& registry) {
    registry.Add<WeaponScript>("WeaponScript");
    registry.Add<GUNController>("GUNController");
    registry.Add<StartBullet>("StartBullet");
    registry.Add<LoadData>("LoadData");
    registry.Add<CameraControl>("CameraControl");
    registry.Add<PlayerPointReset>("PlayerPointReset");
    registry.Add<Shaking>("Shaking");
    registry.Add<Rotate>("Rotate");
    registry.Add<moveposition>("moveposition");
    registry.Add<ScemeMove>("ScemeMove");
}

}  // namespace reef
