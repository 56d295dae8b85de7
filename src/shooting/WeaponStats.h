#pragma once
// How a gun's table power turns into damage on a release: a shotgun fires one
// pellet per spawn point and an SMG a burst, every one striking what is aimed
// at, so one release deals power times that many. The shop shows this, and
// the headless balance runs rank guns by it.

#include "src/data/MyWeaponData.h"

namespace engine {
class World;
}

namespace reef {

// Bullets one release fires with the gun of `row`, read from its template
// "Prefabs/Weapons/<prefab_name>"; 1 for pistols, sniper rifles, ammunition
// and a template that cannot be read (logged).
int ShotsPerRelease(engine::World& world, const MyWeaponData& row);

// The table power of one release: power times ShotsPerRelease.
float PowerPerRelease(engine::World& world, const MyWeaponData& row);

}  // namespace reef
