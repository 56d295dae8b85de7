// Scenery and the first-person gun: rocks, the sandy seabed, kelp, coral.
#include <cmath>
#include <functional>
#include <iterator>
#include <map>

#include <spdlog/fmt/fmt.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshShapes.h"

namespace engine::meshes {

using detail::Hash;
using detail::kPi;
using detail::Noise2;

namespace {

// An icosahedron subdivided `levels` times, on the unit sphere.
Mesh Icosphere(int levels) {
    // Starts from the 12 corners and 20 faces of an icosahedron, t being the golden ratio, then
    // splits each face into four per level: 320 faces at 2 levels, 1280 at 3.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> pts = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<uint32_t> tri = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                 4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                                 6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (glm::vec3& p : pts) {
        p = glm::normalize(p);
    }
    for (int l = 0; l < levels; ++l) {
        // Remembers midpoints already made in this level, so two faces sharing an edge share its
        // new vertex instead of each adding one.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mids;
        auto mid = [&](uint32_t a, uint32_t b) {
            // Neighbouring faces walk a shared edge in opposite directions; ordering the pair
            // makes 7, 3 and 3, 7 the same key.
            auto key = std::minmax(a, b);
            if (auto it = mids.find(key); it != mids.end()) {
                return it->second;
            }
            pts.push_back(glm::normalize(pts[a] + pts[b]));
            auto idx = static_cast<uint32_t>(pts.size() - 1);
            mids.emplace(key, idx);
            return idx;
        };
        std::vector<uint32_t> next;
        for (size_t i = 0; i < tri.size(); i += 3) {
            uint32_t a = tri[i], b = tri[i + 1], c = tri[i + 2];
            uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            // Three corner triangles and the middle one, each wound like its parent, so faces keep
            // pointing the same way.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        tri = std::move(next);
    }
    Mesh m;
    for (const glm::vec3& p : pts) {
        // On a unit sphere the position is also the normal. Texture coordinates are a flat
        // projection along z, taking -1..1 to 0..1.
        m.vertices.push_back({p, p, glm::vec4(1), {p.x * 0.5f + 0.5f, p.y * 0.5f + 0.5f}});
    }
    m.indices = std::move(tri);
    return m;
}

// Scales the colour, not its opacity.
glm::vec4 Shade(glm::vec4 c, float k) {
    return {glm::min(glm::vec3(c) * k, glm::vec3(1.0f)), c.a};
}

}  // namespace

// Pushes the vertices of a sphere in and out by noise, flattens and stretches it, rebuilds the
// normals and then colours by them.
MeshPtr Rock(uint32_t seed) {
    MeshBuilder b("Rock");
    // Each level of subdivision quadruples the faces: a coarse rock drops one.
    Mesh m = Icosphere(detail::DetailScale() < 0.75f ? 2 : 3);
    const glm::vec3 stretch{1.0f + 0.5f * Hash(seed * 3 + 1), 0.55f + 0.35f * Hash(seed * 3 + 2),
                            0.8f + 0.5f * Hash(seed * 3 + 3)};
    for (Vertex& v : m.vertices) {
        glm::vec3 p = v.position;
        // The noise is two-dimensional, so y is mixed into its coordinates; otherwise points above
        // one another would be moved by the same factor.
        float n = Noise2(p.x * 2.1f + p.y * 1.3f, p.z * 2.1f - p.y * 0.7f, seed) * 0.35f +
                  Noise2(p.x * 5.0f, p.z * 5.0f + p.y * 3.0f, seed + 7) * 0.12f;
        p *= (0.75f + n);
        // Flattened underneath so it sits on the sand.
        if (p.y < -0.2f) {
            // Depth below -0.2 shrinks to 30 percent: -0.7 becomes -0.35. At -0.2 both sides
            // agree, so there is no step.
            p.y = -0.2f + (p.y + 0.2f) * 0.3f;
        }
        v.position = p * stretch * 0.5f;
    }
    // Needs the moved vertices, as the sphere's normals no longer fit, and must precede the colour
    // loop, which places moss by normal.y.
    detail::SmoothNormals(m);
    const glm::vec4 stone{0.42f, 0.4f, 0.38f, 1};
    const glm::vec4 dark{0.25f, 0.26f, 0.27f, 1};
    const glm::vec4 moss{0.25f, 0.42f, 0.22f, 1};
    for (Vertex& v : m.vertices) {
        float g = Noise2(v.position.x * 9, v.position.z * 9 + v.position.y * 9, seed + 3);
        glm::vec4 c = stone + (dark - stone) * g;
        float mossy = Noise2(v.position.x * 4 + 11, v.position.z * 4, seed + 9);
        if (v.normal.y > 0.7f && mossy > 0.45f) {
            // Moss fades in with flatness: none at normal.y 0.7, 0.4 at 0.8, and from 0.875 it
            // stays at 0.7 so some stone shows through.
            c = c + (moss - c) * glm::clamp((v.normal.y - 0.7f) * 4.0f, 0.0f, 0.7f);
        }
        v.color = c;
    }
    b.Append(m);
    b.mesh().cullBackFaces = true;
    return b.Finish();
}

// Samples a height function on a square grid centred on the origin. Each vertex gets its height,
// normal and colour from its own position and the seed, with nothing read from neighbouring
// vertices.
MeshPtr Seabed(uint32_t seed, float size, int cells) {
    MeshBuilder b("Seabed");
    cells = detail::Detailed(cells, 2);
    const glm::vec4 sand{0.78f, 0.7f, 0.53f, 1};
    const glm::vec4 wet{0.6f, 0.55f, 0.42f, 1};
    const glm::vec4 weed{0.45f, 0.5f, 0.34f, 1};
    // Three layers, each finer and lower than the last. The ripples repeat about every 4.8 units
    // along x (2 pi / 1.3), with noise shifting their phase so the crests are not straight lines.
    auto height = [&](float x, float z) {
        float h = (Noise2(x * 0.025f, z * 0.025f, seed) - 0.5f) * 5.0f;
        h += (Noise2(x * 0.08f, z * 0.08f, seed + 1) - 0.5f) * 1.4f;
        // Ripples that currents leave in sand.
        h += 0.08f * std::sin(x * 1.3f + 2.0f * Noise2(x * 0.05f, z * 0.05f, seed + 2));
        return h;
    };
    // One more vertex than cells each way, row by row along x: 2 cells make 9 vertices.
    // AddGridTriangles below relies on this layout starting at vertex 0.
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(cells);
            float v = static_cast<float>(i) / static_cast<float>(cells);
            float x = (u - 0.5f) * size;
            float z = (v - 0.5f) * size;
            float e = 0.15f;
            // Central differences over 0.3 units give the slope: ground rising 1 per unit along x
            // gives (-0.3, 0.3, 0), a normal leaning 45 degrees back. Sampling the function works
            // at the border too, where there is no neighbouring vertex.
            glm::vec3 n = glm::normalize(
                glm::vec3(height(x - e, z) - height(x + e, z), 2 * e, height(x, z - e) - height(x, z + e)));
            float patch = Noise2(x * 0.12f, z * 0.12f, seed + 4);
            // Pure sand up to a patch value of about 0.21, pure wet from about 0.93, a blend
            // between: 0.5 gives 0.4.
            glm::vec4 c = sand + (wet - sand) * glm::clamp(patch * 1.4f - 0.3f, 0.0f, 1.0f);
            if (Noise2(x * 0.3f, z * 0.3f, seed + 5) > 0.78f) {
                c = c + (weed - c) * 0.6f;
            }
            b.AddVertex({{x, height(x, z), z}, n, c, {u * size * 0.25f, v * size * 0.25f}});
        }
    }
    b.AddGridTriangles(0, cells, cells);
    b.mesh().cullBackFaces = true;  // only ever seen from above
    return b.Finish();
}

MeshPtr Kelp(uint32_t seed) {
    MeshBuilder b("Kelp");
    const glm::vec4 stem{0.35f, 0.38f, 0.12f, 1};
    const glm::vec4 leaf{0.42f, 0.55f, 0.16f, 1};
    const int stalks = 2 + static_cast<int>(Hash(seed) * 3);
    for (int s = 0; s < stalks; ++s) {
        float height = 3.0f + 2.5f * Hash(seed * 11 + static_cast<uint32_t>(s));
        float phase = Hash(seed * 5 + static_cast<uint32_t>(s)) * 6.0f;
        glm::vec3 base{(Hash(seed + static_cast<uint32_t>(s) * 17) - 0.5f) * 0.6f, 0,
                       (Hash(seed + static_cast<uint32_t>(s) * 29) - 0.5f) * 0.6f};
        std::vector<glm::vec3> path;
        for (int k = 0; k <= 16; ++k) {
            float t = static_cast<float>(k) / 16.0f;
            // The sway is multiplied by t, so the root stays exactly at its base and the swing
            // widens towards the top.
            path.push_back(base + glm::vec3(0.25f * std::sin(t * 4 + phase) * t, t * height,
                                            0.2f * std::cos(t * 3 + phase) * t));
        }
        b.Append(detail::Tube(
            path, [](float t) { return 0.03f * (1 - 0.5f * t); }, 5, stem));
        // Blades hang off the stalk on alternating sides.
        for (int k = 2; k < 16; ++k) {
            glm::vec3 at = path[static_cast<size_t>(k)];
            float side = (k % 2 == 0) ? 1.0f : -1.0f;
            float a = phase + static_cast<float>(k) * 1.7f;
            glm::vec3 out{std::cos(a) * side, 0.35f, std::sin(a) * side};
            // The horizontal part of out has length 1, so it is never parallel to up and the cross
            // product does not vanish.
            glm::vec3 across = glm::normalize(glm::cross(out, glm::vec3(0, 1, 0))) * 0.07f;
            float len = 0.45f + 0.25f * Hash(seed * 97 + static_cast<uint32_t>(k));
            glm::vec3 tip = at + out * len;
            glm::vec3 midA = at + out * len * 0.5f + across;
            glm::vec3 midB = at + out * len * 0.5f - across;
            // The two halves share the edge from stalk to tip; the darker second half makes the
            // blade look folded.
            b.AddFlatTriangle(at, midA, tip, leaf);
            b.AddFlatTriangle(at, tip, midB, Shade(leaf, 0.85f));
        }
    }
    return b.Finish();
}

MeshPtr Coral(uint32_t seed) {
    MeshBuilder b("Coral");
    static const glm::vec4 colours[] = {
        {1.0f, 0.35f, 0.45f, 1}, {1.0f, 0.5f, 0.15f, 1}, {0.65f, 0.3f, 0.95f, 1}, {1.0f, 0.82f, 0.25f, 1}};
    const glm::vec4 colour = colours[seed % 4];
    const MeshPtr tip = Sphere(6, 4);
    // Seen from far, a coral is a few dozen pixels: one straight piece a branch, and capped ends
    // instead of the round tips, which would be a pixel or two each.
    const bool far = detail::DetailScale() <= MeshLibrary::kFarDetail;
    // Each draw uses a fresh counter value, so the order of the draws is part of the shape. None
    // of them depends on far, so the far version forks just like the near one.
    uint32_t counter = seed * 131;
    // A std::function, because the lambda has to call itself. Depth runs from 0 for the trunk to 3
    // for the last branches, with radii 0.07, 0.050, 0.036 and 0.026 and lengths of seven radii.
    std::function<void(glm::vec3, glm::vec3, float, int)> branch = [&](glm::vec3 from, glm::vec3 dir,
                                                                       float radius, int depth) {
        float len = radius * 7.0f;
        glm::vec3 to = from + dir * len;
        // Where children fork off, the end of the branch would show its hollow inside between them.
        const std::vector<glm::vec3> path =
            far ? std::vector<glm::vec3>{from, to}
                : std::vector<glm::vec3>{from, (from + to) * 0.5f + glm::vec3(0.01f), to};
        // The tube narrows to 0.75 of its radius while children start at 0.72, so a child begins
        // inside its parent's end.
        b.Append(detail::Tube(
            path, [&](float t) { return radius * (1 - 0.25f * t); }, 6,
            Shade(colour, 0.8f + 0.07f * static_cast<float>(depth)),
            depth >= 3 && !far ? detail::TubeEnd::Open : detail::TubeEnd::Capped));
        if (depth >= 3 && far) {
            return;
        }
        if (depth >= 3) {
            b.Append(*tip, glm::scale(glm::translate(glm::mat4(1), to), glm::vec3(radius * 2.2f)),
                     Shade(colour, 1.1f));
            return;
        }
        int children = 2 + static_cast<int>(Hash(++counter) * 2);
        for (int c = 0; c < children; ++c) {
            float a = Hash(++counter) * 2 * kPi;
            // From an upright trunk the sum is 0.7 sideways to 1.14 up, about 32 degrees off
            // vertical; the 0.2 nudges branches upward.
            glm::vec3 d = glm::normalize(dir + glm::vec3(std::cos(a), 0.2f, std::sin(a)) * 0.7f);
            branch(to, d, radius * 0.72f, depth + 1);
        }
    };
    branch({0, 0, 0}, {0, 1, 0}, 0.07f, 0);
    // Closed where it can be seen: each branch starts inside its parent and ends capped or in a
    // tip, and the trunk stands in the sand, so the faces turned away never show.
    b.mesh().cullBackFaces = true;
    return b.Finish();
}

MeshPtr Gun() {
    MeshBuilder b("Gun");
    const MeshPtr cube = Cube();
    const MeshPtr cyl = Cylinder(16);
    const glm::vec4 metal{0.22f, 0.24f, 0.27f, 1};
    const glm::vec4 dark{0.1f, 0.1f, 0.12f, 1};
    const glm::vec4 trim{0.95f, 0.55f, 0.1f, 1};
    auto box = [&](glm::vec3 at, glm::vec3 size, glm::vec4 c) {
        b.Append(*cube, glm::scale(glm::translate(glm::mat4(1), at), size), c);
    };
    // The quarter turn about x lays the cylinder's y axis along z, which is why the length scales
    // y. The barrel, centred at 0.55 and 0.55 long, runs from 0.275 to 0.825, into the muzzle
    // starting at 0.81.
    auto tube = [&](glm::vec3 at, float radius, float length, glm::vec4 c) {
        glm::mat4 m = glm::translate(glm::mat4(1), at);
        m = glm::rotate(m, kPi * 0.5f, glm::vec3(1, 0, 0));
        b.Append(*cyl, glm::scale(m, {radius * 2, length * 0.5f, radius * 2}), c);
    };
    box({0, 0, 0}, {0.12f, 0.16f, 0.6f}, metal);           // receiver
    box({0, 0.09f, -0.05f}, {0.1f, 0.03f, 0.45f}, trim);   // top rail stripe
    tube({0, 0.02f, 0.55f}, 0.035f, 0.55f, dark);          // barrel
    tube({0, 0.02f, 0.84f}, 0.05f, 0.06f, metal);          // muzzle
    tube({0, 0.17f, 0.02f}, 0.045f, 0.32f, dark);          // scope
    box({0, -0.16f, -0.12f}, {0.09f, 0.22f, 0.1f}, dark);  // grip
    box({0, -0.14f, 0.12f}, {0.08f, 0.2f, 0.1f}, metal);   // magazine
    box({0, -0.02f, -0.42f}, {0.1f, 0.13f, 0.28f}, dark);  // stock
    return b.Finish();
}

namespace {

// The finish of a gun: its body, its dark parts and a trim colour.
struct Finish {
    glm::vec4 body, dark, trim;
};

const Finish kFinishes[] = {
    {{0.30f, 0.33f, 0.37f, 1}, {0.11f, 0.12f, 0.14f, 1}, {0.95f, 0.55f, 0.10f, 1}},  // gunmetal, orange
    {{0.36f, 0.41f, 0.24f, 1}, {0.16f, 0.18f, 0.11f, 1}, {0.86f, 0.76f, 0.52f, 1}},  // olive, sand
    {{0.66f, 0.56f, 0.39f, 1}, {0.30f, 0.24f, 0.16f, 1}, {0.20f, 0.14f, 0.09f, 1}},  // desert tan
    {{0.18f, 0.27f, 0.45f, 1}, {0.08f, 0.11f, 0.18f, 1}, {0.30f, 0.85f, 0.95f, 1}},  // navy, cyan
    {{0.84f, 0.86f, 0.88f, 1}, {0.35f, 0.37f, 0.40f, 1}, {0.85f, 0.15f, 0.15f, 1}},  // arctic, red
    {{0.58f, 0.13f, 0.15f, 1}, {0.20f, 0.06f, 0.07f, 1}, {0.95f, 0.78f, 0.30f, 1}},  // crimson, gold
    {{0.82f, 0.64f, 0.22f, 1}, {0.25f, 0.20f, 0.10f, 1}, {0.10f, 0.10f, 0.10f, 1}},  // gold, black
};

}  // namespace

// The tens of the seed pick the kind, the last digit the variant and finish: 23 is a shotgun with
// two barrels in the fourth finish. Each kind built in the switch ends its muzzle at z 0.9, with
// the stock or grip towards -z.
MeshPtr Gun(uint32_t seed) {
    const uint32_t kind = seed / 10;
    const int v = static_cast<int>(seed % 10);
    // Seven finishes for ten variants, so 7, 8 and 9 reuse the first three.
    const Finish& f = kFinishes[static_cast<size_t>(v) % std::size(kFinishes)];
    MeshBuilder b(fmt::format("Gun#{}", seed));
    const MeshPtr cube = Cube();
    const MeshPtr cyl = Cylinder(16);
    auto box = [&](glm::vec3 at, glm::vec3 size, glm::vec4 c, float tiltX = 0) {
        glm::mat4 m = glm::translate(glm::mat4(1), at);
        // Turned after scaling and before moving, so a part tilts about its own origin. A positive
        // angle swings its lower end back, a negative one forward.
        m = glm::rotate(m, glm::radians(tiltX), glm::vec3(1, 0, 0));
        b.Append(*cube, glm::scale(m, size), c);
    };
    // A tube along z from z0 to z1.
    auto tube = [&](float x, float y, float z0, float z1, float radius, glm::vec4 c) {
        glm::mat4 m = glm::translate(glm::mat4(1), {x, y, (z0 + z1) * 0.5f});
        m = glm::rotate(m, kPi * 0.5f, glm::vec3(1, 0, 0));
        b.Append(*cyl, glm::scale(m, {radius * 2, (z1 - z0) * 0.5f, radius * 2}), c);
    };
    const float vf = static_cast<float>(v);
    switch (kind) {
        case 1: {  // rifle: a long thin barrel, a scope, a long stock
            box({0, 0, 0}, {0.11f, 0.14f, 0.56f}, f.body);
            tube(0, 0.02f, 0.25f, 0.88f, 0.022f, f.dark);
            tube(0, 0.02f, 0.82f, 0.9f, 0.036f + 0.004f * vf, f.dark);  // muzzle brake
            const float scopeR = 0.038f + 0.006f * vf;
            // A bigger scope sits slightly higher: radius 0.038 puts the centre at 0.161, radius
            // 0.092 at 0.178. The ring added next shifts by the same 0.03 per variant, so it stays
            // on the front end.
            tube(0, 0.15f + 0.3f * scopeR, -0.12f, 0.22f + 0.03f * vf, scopeR, f.dark);
            tube(0, 0.15f + 0.3f * scopeR, 0.18f + 0.03f * vf, 0.24f + 0.03f * vf, scopeR * 1.3f, f.trim);
            box({0, 0.09f, 0.05f}, {0.03f, 0.05f, 0.05f}, f.dark);
            box({0, 0.09f, -0.08f}, {0.03f, 0.05f, 0.05f}, f.dark);
            box({0, -0.03f, -0.45f}, {0.1f, 0.15f, 0.34f}, f.body, -4);
            box({0, 0.06f, -0.4f}, {0.09f, 0.04f, 0.2f}, f.trim);       // cheek rest
            box({0, -0.15f, -0.1f}, {0.08f, 0.2f, 0.09f}, f.dark, 15);  // grip
            box({0, -0.11f, 0.1f}, {0.07f, 0.12f, 0.12f}, f.dark);      // magazine
            if (v >= 2) {                                               // bipod
                box({0.04f, -0.08f, 0.6f}, {0.015f, 0.16f, 0.015f}, f.dark, 25);
                box({-0.04f, -0.08f, 0.6f}, {0.015f, 0.16f, 0.015f}, f.dark, 25);
            }
            break;
        }
        case 2: {  // shotgun: a thick barrel over a magazine tube, a pump, a wide stock
            box({0, 0, -0.02f}, {0.14f, 0.18f, 0.46f}, f.body);
            // Two barrels side by side replace the barrel and its magazine tube. At 0.035 off
            // centre with radius 0.036 they overlap slightly, leaving no gap.
            if (v >= 3) {
                tube(-0.035f, 0.03f, 0.2f, 0.9f, 0.036f, f.dark);
                tube(0.035f, 0.03f, 0.2f, 0.9f, 0.036f, f.dark);
            } else {
                tube(0, 0.04f, 0.2f, 0.9f, 0.045f, f.dark);
                tube(0, -0.04f, 0.2f, 0.72f + 0.04f * vf, 0.032f, f.body);
            }
            for (int i = 0; i < 4; ++i) {  // the ribbed pump
                box({0, -0.04f, 0.42f + 0.05f * static_cast<float>(i)}, {0.11f, 0.1f, 0.035f}, f.trim);
            }
            box({0, -0.04f, -0.42f}, {0.12f, 0.19f, 0.36f}, f.body, -6);
            box({0, -0.17f, -0.14f}, {0.09f, 0.2f, 0.1f}, f.dark, 18);
            if (v >= 2) {  // shells along the side
                for (int i = 0; i < 4; ++i) {
                    tube(0.075f, 0.0f, 0.02f * static_cast<float>(i) - 0.2f,
                         0.02f * static_cast<float>(i) - 0.12f, 0.012f, f.trim);
                }
            }
            break;
        }
        case 3: {  // pistol: a slide, a grip down and back, a trigger guard
            box({0, 0.04f, 0.3f}, {0.1f, 0.12f, 1.2f}, f.body);
            box({0, 0.105f, 0.3f}, {0.06f, 0.02f, 1.1f}, f.dark);  // slide serrations
            tube(0, 0.02f, 0.85f, 0.9f, 0.028f, f.dark);
            box({0, -0.2f, -0.12f}, {0.09f, 0.36f, 0.2f}, f.dark, 14);  // grip
            box({0, -0.08f, 0.1f}, {0.025f, 0.1f, 0.18f}, f.trim);      // trigger guard
            if (v >= 1) {
                box({0, -0.05f, 0.6f}, {0.06f, 0.06f, 0.18f}, f.trim);  // light under the barrel
            }
            break;
        }
        case 4: {  // submachine gun: a short body, a long magazine, a wire stock, a foregrip
            box({0, 0, 0.05f}, {0.12f, 0.15f, 0.5f}, f.body);
            // From variant 2 one thick tube reaches 0.9; below that the barrel stops at 0.7 and
            // the thinner one added next goes on to 0.9.
            tube(0, 0.02f, 0.3f, v >= 2 ? 0.9f : 0.7f, v >= 2 ? 0.045f : 0.025f, f.dark);  // suppressor
            if (v < 2) {
                tube(0, 0.02f, 0.7f, 0.9f, 0.02f, f.dark);
            }
            box({0, -0.24f, 0.1f}, {0.06f, 0.36f, 0.08f}, f.dark, -8);  // magazine
            box({0, -0.15f, 0.4f}, {0.05f, 0.16f, 0.06f}, f.trim);      // foregrip
            box({0, -0.16f, -0.12f}, {0.08f, 0.2f, 0.09f}, f.dark, 16);
            // The wires run from z -0.59 to -0.17, so they reach into both the body and the plate
            // at the back.
            box({0.04f, 0.02f, -0.38f}, {0.015f, 0.015f, 0.42f}, f.dark);  // wire stock
            box({-0.04f, 0.02f, -0.38f}, {0.015f, 0.015f, 0.42f}, f.dark);
            box({0, -0.02f, -0.58f}, {0.1f, 0.12f, 0.03f}, f.trim);
            box({0, 0.1f, 0.05f}, {0.04f, 0.03f, 0.3f}, f.trim);  // rail
            break;
        }
        default:
            // Seeds 0 to 9 and from 50 up get the plain gun, which ignores the variant; the
            // builder made above is dropped.
            return Gun();
    }
    return b.Finish();
}

}  // namespace engine::meshes
