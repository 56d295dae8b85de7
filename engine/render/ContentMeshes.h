#pragma once
// Meshes the stage content asks for beyond the base catalogue: the sea
// creatures without a body of their own there (sunfish, nautilus, hammerhead,
// swordfish) and the bullet models the weapons swap between. Same conventions
// as MeshFactory.h: centred, +z forward (a bullet's nose), about one unit long.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshFactory.h"

namespace engine::meshes {

MeshPtr Sunfish(const Palette& p);
MeshPtr Nautilus(const Palette& p);
MeshPtr Hammerhead(const Palette& p);
MeshPtr Swordfish(const Palette& p);

// Bullet models by their place in a weapon's mesh list: 0–10 ordinary rounds,
// 11 the capture dart, 12 the blast shell, 13 the bait capsule (bullet kinds
// 12, 13 and 14 count from 1). Null for a name that is none of them.
const std::vector<std::string>& BulletMeshNames();
MeshPtr Bullet(std::string_view name);

// The entries this file adds to MeshLibrary: null when `name` is none of them.
MeshPtr ContentMesh(std::string_view name, const Palette& p);
const std::vector<std::string>& ContentMeshNames();

}  // namespace engine::meshes
