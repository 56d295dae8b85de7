/*
 * Registers ten component types under string keys, each spelled exactly like its class. A key is
 * plain text the compiler does not check against the class, so renaming a class leaves its key as
 * it was.
 */
#include "src/shooting/BulletTypes.h"

#include "src/shooting/BulletCameraController.h"
#include "src/shooting/BulletScript.h"
#include "src/shooting/Bullet_bait.h"
#include "src/shooting/Bullet_blast.h"
#include "src/shooting/Bullet_capture.h"
#include "src/shooting/Bullet_ordinary.h"
#include "src/shooting/CombatText.h"
#include "src/shooting/NotTouch.h"
#include "src/shooting/Parabola.h"

namespace reef {

void RegisterBulletTypes(engine::ComponentRegistry& registry) {
    registry.Add<BulletScript>("BulletScript");
    // Added ahead of the four kinds, whose Reflect functions name it as their base.
    registry.Add<Bullet_class>("Bullet_class");
    registry.Add<Bullet_ordinary>("Bullet_ordinary");
    registry.Add<Bullet_capture>("Bullet_capture");
    registry.Add<Bullet_blast>("Bullet_blast");
    registry.Add<Bullet_bait>("Bullet_bait");
    registry.Add<NotTouch>("NotTouch");
    registry.Add<Parabola>("Parabola");
    registry.Add<BulletCameraController>("BulletCameraController");
    registry.Add<CombatText>("CombatText");
}

}  // namespace reef
