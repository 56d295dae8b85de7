// Primitive meshes and the named mesh cache.
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/ContentMeshes.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshShapes.h"

namespace engine::meshes {

using detail::kPi;

// Each face has its own four vertices, 24 in all, because a corner shared between faces could hold
// only one normal.
MeshPtr Cube() {
    MeshBuilder b("Cube");
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes spanning the face, ordered so the face winds the same way as the others.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // With v = n x u, the product u x v is n again, so both triangles below face outwards on
        // all six sides.
        glm::vec3 v = glm::cross(n, u);
        glm::vec3 c = n * 0.5f;
        uint32_t i0 = b.AddVertex({c - u * 0.5f - v * 0.5f, n, glm::vec4(1), {0, 0}});
        uint32_t i1 = b.AddVertex({c + u * 0.5f - v * 0.5f, n, glm::vec4(1), {1, 0}});
        uint32_t i2 = b.AddVertex({c + u * 0.5f + v * 0.5f, n, glm::vec4(1), {1, 1}});
        uint32_t i3 = b.AddVertex({c - u * 0.5f + v * 0.5f, n, glm::vec4(1), {0, 1}});
        b.AddTriangle(i0, i1, i2);
        b.AddTriangle(i0, i2, i3);
    }
    return b.Finish();
}

MeshPtr Sphere(int segments, int rings) {
    MeshBuilder b("Sphere");
    // At the defaults of 24 by 16 this gives 12 by 8 at half detail and 6 by 4 at a quarter. The
    // minimums keep a solid shape even for the tiny spheres used as eyes.
    segments = detail::Detailed(segments, 4);
    rings = detail::Detailed(rings, 3);
    for (int i = 0; i <= rings; ++i) {
        float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            // Since the sphere is centred on the origin, the unit direction serves as the normal
            // and, halved, as the position. The first and last rings collapse onto the poles but
            // keep one vertex per column, each with its own u.
            glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            b.AddVertex({n * 0.5f,
                         n,
                         glm::vec4(1),
                         {static_cast<float>(j) / static_cast<float>(segments),
                          static_cast<float>(i) / static_cast<float>(rings)}});
        }
    }
    b.AddGridTriangles(0, rings, segments);
    // The rings run from the top down, which turns the grid's faces inwards: wind them outwards,
    // as closed bodies drawn one-sided need.
    std::vector<uint32_t>& idx = b.mesh().indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        std::swap(idx[i + 1], idx[i + 2]);
    }
    return b.Finish();
}

// The cell count changes only the density: the sheet stays 10 units wide, and 10 cells give 11 x
// 11 vertices. It ignores the detail scale, and `cells` must be at least 1.
MeshPtr Plane(int cells) {
    MeshBuilder b("Plane");
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(cells);
            float v = static_cast<float>(i) / static_cast<float>(cells);
            b.AddVertex({{(u - 0.5f) * 10.0f, 0, (v - 0.5f) * 10.0f}, {0, 1, 0}, glm::vec4(1), {u, v}});
        }
    }
    b.AddGridTriangles(0, cells, cells);
    return b.Finish();
}

MeshPtr Quad() {
    MeshBuilder b("Quad");
    glm::vec3 n{0, 0, -1};
    uint32_t i0 = b.AddVertex({{-0.5f, -0.5f, 0}, n, glm::vec4(1), {0, 0}});
    uint32_t i1 = b.AddVertex({{0.5f, -0.5f, 0}, n, glm::vec4(1), {1, 0}});
    uint32_t i2 = b.AddVertex({{0.5f, 0.5f, 0}, n, glm::vec4(1), {1, 1}});
    uint32_t i3 = b.AddVertex({{-0.5f, 0.5f, 0}, n, glm::vec4(1), {0, 1}});
    // The corners run anticlockwise seen from +z, so each triangle takes them in reverse to face
    // -z like the normal.
    b.AddTriangle(i0, i2, i1);
    b.AddTriangle(i0, i3, i2);
    return b.Finish();
}

namespace {

// A closed round body along y from -half to +half, optionally with rounded ends.
MeshPtr RoundBody(const char* name, int segments, int rings, float half, bool hemispheres) {
    // Stacks rings from top to bottom and joins neighbours with quads. With hemispheres the poles
    // close the body by themselves; without them two flat discs are added and `rings` plays no
    // part.
    segments = detail::Detailed(segments, 4);
    rings = detail::Detailed(rings, 1);
    MeshBuilder b(name);
    auto addRing = [&](float y, float r, glm::vec3 nScale, float ny) {
        for (int j = 0; j <= segments; ++j) {
            float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            // For a hemisphere, nScale is sin(phi) and ny is cos(phi), which gives the sphere's
            // own normal and straight up or down at the poles. For a cylinder, ny is 0, so the
            // side normals stay horizontal.
            glm::vec3 n = glm::normalize(glm::vec3(std::cos(a) * nScale.x, ny, std::sin(a) * nScale.z));
            b.AddVertex({{std::cos(a) * r, y, std::sin(a) * r},
                         n,
                         glm::vec4(1),
                         {static_cast<float>(j) / static_cast<float>(segments), y / (2 * half) + 0.5f}});
        }
    };
    int ringCount = 0;
    if (hemispheres) {
        // The two halves each have their own equator ring, for the capsule at y = 0.5 and y =
        // -0.5, and the strip joining these two is the straight wall. Eight rings per half
        // therefore make 18 rows of vertices.
        for (int i = 0; i <= rings; ++i) {
            float phi = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(rings);  // 0 at the top pole
            addRing(half - 0.5f + 0.5f * std::cos(phi), 0.5f * std::sin(phi), glm::vec3(std::sin(phi)),
                    std::cos(phi));
            ++ringCount;
        }
        for (int i = 0; i <= rings; ++i) {
            float phi = kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(rings);
            addRing(-half + 0.5f + 0.5f * std::cos(phi), 0.5f * std::sin(phi), glm::vec3(std::sin(phi)),
                    std::cos(phi));
            ++ringCount;
        }
    } else {
        addRing(half, 0.5f, glm::vec3(1), 0);
        addRing(-half, 0.5f, glm::vec3(1), 0);
        ringCount = 2;
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < static_cast<uint32_t>(ringCount); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            uint32_t a = i * row + j;
            // Rows run downwards, so this order faces outwards; feeding the rings from the bottom
            // up would turn the wall inside out.
            b.AddTriangle(a, a + 1, a + row);
            b.AddTriangle(a + 1, a + row + 1, a + row);
        }
    }
    if (!hemispheres) {
        // The discs repeat the rim with vertical normals, so the edge between wall and cap stays
        // sharp.
        for (float y : {half, -half}) {
            glm::vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
            uint32_t centre = b.AddVertex({{0, y, 0}, n, glm::vec4(1), {0.5f, 0.5f}});
            uint32_t first = 0;
            for (int j = 0; j <= segments; ++j) {
                float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
                uint32_t idx = b.AddVertex({{std::cos(a) * 0.5f, y, std::sin(a) * 0.5f},
                                            n,
                                            glm::vec4(1),
                                            {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f}});
                // The first rim vertex has no predecessor to form a triangle with. The last one
                // repeats its position, which closes the disc. The order of the two rim vertices
                // flips between top and bottom so both discs face away from the body.
                if (j == 0) {
                    first = idx;
                } else if (y > 0) {
                    b.AddTriangle(centre, idx, idx - 1);
                } else {
                    b.AddTriangle(centre, idx - 1, idx);
                }
            }
            (void)first;
        }
    }
    return b.Finish();
}

}  // namespace

MeshPtr Cylinder(int segments) {
    return RoundBody("Cylinder", segments, 1, 1.0f, false);
}

MeshPtr Capsule(int segments, int rings) {
    return RoundBody("Capsule", segments, rings, 1.0f, true);
}

}  // namespace engine::meshes

namespace engine {

// Created on the first call; the language guarantees that simultaneous first calls still build
// only one library.
MeshLibrary& MeshLibrary::Instance() {
    static MeshLibrary library;
    return library;
}

const std::vector<std::string>& MeshLibrary::Names() {
    static const std::vector<std::string> names = {
        "Cube",      "Sphere", "Plane", "Quad",   "Cylinder", "Capsule", "Fish", "Shark", "Ray", "Eel",
        "Jellyfish", "Turtle", "Squid", "Puffer", "Rock",     "Seabed",  "Kelp", "Coral", "Gun"};
    // Built once, with the content mesh names appended after the built-in ones. Seeded forms such
    // as "Rock#3" are not listed.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> list = names;
        const std::vector<std::string>& extra = meshes::ContentMeshNames();
        list.insert(list.end(), extra.begin(), extra.end());
        return list;
    }();
    return all;
}

MeshPtr MeshLibrary::Get(std::string_view name, const std::vector<glm::vec4>& palette) {
    // The key is the name as written plus the palette to three decimals, so colours that agree
    // after rounding share one mesh. "Rock" and "Rock#1" get separate entries although both use
    // seed 1.
    std::string key(name);
    for (const glm::vec4& c : palette) {
        key += fmt::format("|{:.3f},{:.3f},{:.3f},{:.3f}", c.r, c.g, c.b, c.a);
    }
    // Held while the mesh is built, so two threads never build the same one twice. The mutex is
    // not recursive: a generator must call other generators directly, never Get, or it would
    // deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = cache_.find(key); it != cache_.end()) {
        return it->second;
    }
    std::string_view base = name;
    uint32_t seed = 1;
    if (size_t hash = name.find('#'); hash != std::string_view::npos) {
        base = name.substr(0, hash);
        std::string digits(name.substr(hash + 1));
        char* end = nullptr;
        unsigned long parsed = std::strtoul(digits.c_str(), &end, 10);
        // The empty check is needed for a name such as "Rock#", where parsing stops at the
        // terminator and would otherwise pass as seed 0.
        if (digits.empty() || end == nullptr || *end != '\0') {
            log::Error("mesh name \"{}\": the seed after '#' must be a number; using seed 1", name);
        } else {
            seed = static_cast<uint32_t>(parsed);
        }
    }
    meshes::Palette pal;
    // A short palette is fine: colours that are not given keep the defaults of Palette, and
    // entries past the third affect only the cache key.
    if (!palette.empty()) {
        pal.back = palette[0];
    }
    if (palette.size() > 1) {
        pal.belly = palette[1];
    }
    if (palette.size() > 2) {
        pal.accent = palette[2];
    }
    // Can run up to three times for one request, each time under another detail scale, so a
    // generator must depend only on its arguments and that scale for the versions to match. Names
    // not in the chain go to ContentMesh, and a null from there is treated as unknown. "Gun" and
    // "Gun#1" are different models, hence the test for '#'.
    auto make = [&]() -> MeshPtr {
        if (base == "Cube")
            return meshes::Cube();
        else if (base == "Sphere")
            return meshes::Sphere();
        else if (base == "Plane")
            return meshes::Plane();
        else if (base == "Quad")
            return meshes::Quad();
        else if (base == "Cylinder")
            return meshes::Cylinder();
        else if (base == "Capsule")
            return meshes::Capsule();
        else if (base == "Fish")
            return meshes::Fish(pal);
        else if (base == "Shark")
            return meshes::Shark(pal);
        else if (base == "Ray")
            return meshes::Ray(pal);
        else if (base == "Eel")
            return meshes::Eel(pal);
        else if (base == "Jellyfish")
            return meshes::Jellyfish(pal);
        else if (base == "Turtle")
            return meshes::Turtle(pal);
        else if (base == "Squid")
            return meshes::Squid(pal);
        else if (base == "Puffer")
            return meshes::Puffer(pal);
        else if (base == "Rock")
            return meshes::Rock(seed);
        else if (base == "Seabed")
            return meshes::Seabed(seed);
        else if (base == "Kelp")
            return meshes::Kelp(seed);
        else if (base == "Coral")
            return meshes::Coral(seed);
        else if (base == "Gun")
            return name.find('#') != std::string_view::npos ? meshes::Gun(seed) : meshes::Gun();
        else
            return meshes::ContentMesh(base, pal);
    };
    MeshPtr mesh = make();
    // The gun is always near the eye, and flat primitives gain nothing from fewer facets.
    const bool mayCoarsen =
        base != "Gun" && base != "Cube" && base != "Quad" && base != "Plane" && !base.starts_with("Bullet");
    if (mesh && mayCoarsen) {
        // Each version kept only when it saves a good share of the work of the one before. The
        // seabed is split into patches chosen one by one, from two versions on one grid.
        MeshPtr finer = mesh;
        // Builds a chain: the full mesh points to the half version, which points to the quarter
        // one. The first version that fails the test below ends it, so a far version never hangs
        // on a rejected one.
        for (float detail : {kCoarseDetail, kFarDetail}) {
            if (detail == kFarDetail && base == "Seabed") {
                break;
            }
            MeshPtr coarser;
            {
                // The inner block ends the lowered scale right after the build, so it cannot leak
                // into later meshes on this thread.
                meshes::detail::ScopedDetail lower(detail);
                coarser = make();
            }
            // Kept only at three fifths of the finer count or less. A cylinder has 96 triangles,
            // then 48 and 24: 48 * 5 = 240 is within 96 * 3 = 288, and 120 is within 144, so both
            // stay.
            if (!coarser || coarser->triangleCount() * 5 > finer->triangleCount() * 3) {
                break;
            }
            // Not shared yet: the cache entry below is the first handle anyone else gets.
            std::const_pointer_cast<Mesh>(finer)->coarse = coarser;
            finer = coarser;
        }
    }
    if (!mesh) {
        log::Error(
            "unknown mesh \"{}\" (known: Cube, Sphere, Plane, Quad, Cylinder, Capsule, Fish, Shark, Ray, "
            "Eel, Jellyfish, Turtle, Squid, Puffer, Rock, Seabed, Kelp, Coral, Gun, Sunfish, Nautilus, "
            "Hammerhead, Swordfish and the Bullet_ models)",
            name);
    }
    // A null is stored as well, so asking again for an unknown name returns at the cache lookup
    // without a second log line.
    cache_.emplace(key, mesh);
    return mesh;
}

}  // namespace engine
