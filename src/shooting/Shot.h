#pragma once
// One shot, as the weapon fires it and a bullet carries it out: built once
// per bullet by WeaponScript and handed whole to BulletScript::Active.

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"
#include "src/data/MyWeaponData.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace reef {

struct Shot {
    // Where a bullet starts: 5 units ahead of the gun camera along the view's
    // yaw (ShotOrigin). A sniper bullet flies from here to the target.
    glm::vec3 origin{0.0f};
    // The point aimed at: the aim hit, or far along the aim ray on a miss.
    glm::vec3 target{0.0f};
    // The aim ray's hit; its collider is empty on a miss.
    engine::RaycastHit hit;
    // What the bullet strikes with: the gun's power times the ammunition's (ShotPower).
    int power = 0;
    // What a special kind strikes with (the blast) or hands its lure: the
    // gun row's own power, truncated.
    int kindPower = 0;
    // A sniper shot flies to the target in bullet time before it is judged.
    bool sniper = false;
    // Radius around a struck creature in which the others take fright, units.
    float influenceLength = 0;
};

// 5 units from the gun camera `gun` along the yaw of the view (the first
// child of "SceneCamera"; the gun's own yaw without one), level.
glm::vec3 ShotOrigin(engine::World& world, engine::Transform* gun);

// The gun's power times the ammunition's, from the save record: a record that
// names no gun fires `held` (the gun in hand), one that names no ammunition
// fires the standard kind; 0 (logged once per `warned`) when a row is missing.
int ShotPower(const MyWeaponData& held, bool& warned);
// Damage of one bullet at most, whatever the tables say.
inline constexpr int kMaxShotPower = 100000000;

}  // namespace reef
