#pragma once
// The procedural meshes of the game: primitives, parametric sea creatures,
// scenery and the first-person gun, and a cache that hands them out by name.
// Every mesh is centred on its origin, +z forward, +y up, about one unit long.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

namespace meshes {

// --- primitives (unit sized: cube and quad 1 wide, sphere 1 across) ---
MeshPtr Cube();
MeshPtr Sphere(int segments = 24, int rings = 16);
MeshPtr Plane(int cells = 10);                      // 10 x 10 units in x/z, facing +y
MeshPtr Quad();                                     // 1 x 1 in x/y, facing -z (towards a camera looking +z)
MeshPtr Cylinder(int segments = 24);                // radius 0.5, height 2 along y
MeshPtr Capsule(int segments = 24, int rings = 8);  // radius 0.5, height 2 along y

// Colours of a creature: back, belly, and a pattern colour (stripes, spots, fins).
struct Palette {
    glm::vec4 back{0.2f, 0.4f, 0.8f, 1.0f};
    glm::vec4 belly{0.9f, 0.9f, 0.85f, 1.0f};
    glm::vec4 accent{1.0f, 0.6f, 0.1f, 1.0f};
};

// --- sea creatures, nose at +z ---
MeshPtr Fish(const Palette& p);
MeshPtr Shark(const Palette& p);
MeshPtr Ray(const Palette& p);
MeshPtr Eel(const Palette& p);
MeshPtr Jellyfish(const Palette& p);
MeshPtr Turtle(const Palette& p);
MeshPtr Squid(const Palette& p);
MeshPtr Puffer(const Palette& p);

// --- scenery; the seed picks the variation ---
MeshPtr Rock(uint32_t seed);
// A sandy height field `size` units square, `cells` quads a side, its mean height 0.
MeshPtr Seabed(uint32_t seed, float size = 160.0f, int cells = 100);
MeshPtr Kelp(uint32_t seed);
MeshPtr Coral(uint32_t seed);
MeshPtr Gun();
// A gun of its own: the seed is class x 10 + variant (class 1 rifle, 2 shotgun, 3 pistol, 4
// submachine gun; variant 0..9). Each class has its own silhouette, each variant its own parts
// and finish, all with the muzzle at z 0.9 and the grip below the origin, as the "Gun" mesh.
MeshPtr Gun(uint32_t seed);

}  // namespace meshes

// Meshes by name ("Cube", "Fish", "Rock"…), made on first use and shared, each with its coarse
// version where that saves triangles (creatures, scenery, round primitives; not the gun).
// A name may carry a seed after '#' ("Rock#3") for scenery variations.
class MeshLibrary {
public:
    // Share of the full tessellation the coarse version of a library mesh is built at (Mesh::coarse).
    static constexpr float kCoarseDetail = 0.5f;
    // The same for the coarse version's own (far) version, kept where it saves a good share again.
    static constexpr float kFarDetail = 0.25f;

    static MeshLibrary& Instance();
    // Null (logged once per name) when the name is unknown.
    MeshPtr Get(std::string_view name, const std::vector<glm::vec4>& palette = {});
    static const std::vector<std::string>& Names();

private:
    std::mutex mutex_;
    std::map<std::string, MeshPtr, std::less<>> cache_;
};

}  // namespace engine
