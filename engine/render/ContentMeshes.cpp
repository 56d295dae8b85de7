// Extra sea creatures and the bullet models. Bullets are lathed from a list
// of (z, radius, colour) rings so each round reads by its silhouette and its
// colour bands at the small size it is seen at.
#include "engine/render/ContentMeshes.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshShapes.h"

namespace engine::meshes {

using detail::AddEyes;
using detail::AddFin;
using detail::kPi;
using detail::Mix;
using detail::Revolve;

namespace {

// One ring of a lathed body: its z, its radius and the colour of its vertices.
// Two rings at the same z make a flat face; two at the same z and radius a
// sharp colour edge.
struct Ring {
    float z;
    float r;
    glm::vec4 c;
};

Mesh Lathe(const std::vector<Ring>& rings, int segments = 16) {
    Mesh m;
    m.name = "Lathe";
    for (size_t i = 0; i < rings.size(); ++i) {
        for (int j = 0; j <= segments; ++j) {
            float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            Vertex v;
            v.position = {rings[i].r * std::cos(a), rings[i].r * std::sin(a), rings[i].z};
            v.color = rings[i].c;
            v.uv = {static_cast<float>(j) / static_cast<float>(segments),
                    static_cast<float>(i) / static_cast<float>(rings.size() - 1)};
            m.vertices.push_back(v);
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < rings.size(); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            uint32_t a = i * row + j;
            uint32_t b = a + row;
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    detail::SmoothNormals(m);
    return m;
}

const glm::vec4 kBrass{0.86f, 0.66f, 0.26f, 1};
const glm::vec4 kCopper{0.80f, 0.44f, 0.22f, 1};
const glm::vec4 kSteel{0.58f, 0.61f, 0.66f, 1};
const glm::vec4 kDark{0.12f, 0.12f, 0.14f, 1};
const glm::vec4 kRed{0.86f, 0.16f, 0.10f, 1};
const glm::vec4 kYellow{0.96f, 0.80f, 0.12f, 1};
const glm::vec4 kCyan{0.25f, 0.90f, 1.00f, 1};
const glm::vec4 kGreen{0.30f, 0.82f, 0.36f, 1};
const glm::vec4 kWhite{0.94f, 0.94f, 0.92f, 1};
const glm::vec4 kPink{1.00f, 0.52f, 0.70f, 1};

// A rifle-style round: a casing of radius r from the base to `neck`, then the
// projectile in `head` colour with an ogive to the nose at +0.5, its last
// part in `tip` colour.
std::vector<Ring> Cartridge(float r, float neck, glm::vec4 casing, glm::vec4 head, glm::vec4 tip,
                            float pointed) {
    const float nose = 0.5f;
    const float shoulder = neck + (nose - neck) * 0.35f;
    std::vector<Ring> rings = {
        {-0.5f, 0.0f, casing},       {-0.5f, r, casing},          {-0.46f, r, casing},
        {-0.45f, r * 0.82f, casing}, {-0.42f, r * 0.82f, casing}, {-0.41f, r, casing},
        {neck, r, casing},           {neck, r * 0.96f, head},     {shoulder, r * 0.92f, head}};
    // The ogive: a rounded nose for `pointed` 0, a spitzer point for 1.
    for (int i = 1; i <= 5; ++i) {
        float t = static_cast<float>(i) / 5.0f;
        float z = shoulder + (nose - shoulder) * t;
        float round = std::sqrt(std::max(0.0f, 1 - t * t));
        float sharp = 1 - t;
        float radius = r * 0.92f * (round * (1 - pointed) + sharp * pointed);
        rings.push_back({z, i == 5 ? 0.0f : radius, t > 0.55f ? tip : head});
    }
    return rings;
}

MeshPtr Finish(const char* name, const Mesh& body) {
    MeshBuilder b(name);
    b.Append(body);
    return b.Finish();
}

// Fletching of a dart or bolt: three vanes at the tail.
void AddVanes(MeshBuilder& b, float z0, float z1, float span, glm::vec4 color) {
    for (int i = 0; i < 3; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 3.0f + kPi * 0.5f;
        glm::vec3 d{std::cos(a), std::sin(a), 0};
        AddFin(b, d * 0.02f + glm::vec3(0, 0, z1),
               {d * 0.02f + glm::vec3(0, 0, z0), d * span + glm::vec3(0, 0, z0 + 0.04f),
                d * (span * 0.7f) + glm::vec3(0, 0, z1)},
               color);
    }
}

MeshPtr BuildBullet(int index) {
    switch (index) {
        case 0:  // standard round: brass and copper
            return Finish("Bullet_Standard", Lathe(Cartridge(0.12f, 0.05f, kBrass, kCopper, kCopper, 0.6f)));
        case 1:  // armour piercing: black-tipped steel
            return Finish("Bullet_ArmorPiercing",
                          Lathe(Cartridge(0.12f, 0.02f, kBrass, kSteel, kDark, 0.9f)));
        case 2: {  // hollow point: a flat copper nose with a dark cup
            std::vector<Ring> rings = Cartridge(0.13f, 0.08f, kBrass, kCopper, kCopper, 0.0f);
            rings.resize(9);
            rings.push_back({0.38f, 0.10f, kCopper});
            rings.push_back({0.38f, 0.05f, kDark});
            rings.push_back({0.32f, 0.0f, kDark});
            return Finish("Bullet_HollowPoint", Lathe(rings));
        }
        case 3:  // high explosive: red nose over a yellow band
            return Finish("Bullet_HighExplosive", Lathe(Cartridge(0.13f, 0.0f, kSteel, kYellow, kRed, 0.5f)));
        case 4:  // tungsten core: a long dark grey penetrator
            return Finish(
                "Bullet_Tungsten",
                Lathe(Cartridge(0.1f, -0.1f, kBrass, glm::vec4(0.32f, 0.34f, 0.4f, 1), kSteel, 1.0f)));
        case 5: {  // electromagnetic slug: a glowing core between dark rails
            std::vector<Ring> rings;
            for (int i = 0; i <= 8; ++i) {
                float z = -0.5f + static_cast<float>(i) * 0.11f;
                glm::vec4 c = i % 2 == 0 ? kDark : kCyan;
                rings.push_back({z, 0.0f + (i == 0 ? 0.0f : 0.1f), c});
                rings.push_back({z + 0.05f, i % 2 == 0 ? 0.12f : 0.09f, c});
            }
            rings.push_back({0.45f, 0.06f, kCyan});
            rings.push_back({0.5f, 0.0f, kWhite});
            return Finish("Bullet_Electromagnetic", Lathe(rings));
        }
        case 6:  // pistol round: short and round nosed
            return Finish("Bullet_Pistol", Lathe(Cartridge(0.18f, 0.1f, kBrass, kCopper, kCopper, 0.0f)));
        case 7:  // magnum: wide, silver nose
            return Finish("Bullet_Magnum", Lathe(Cartridge(0.2f, 0.0f, kSteel, kWhite, kWhite, 0.2f)));
        case 8: {  // shotgun slug: a red hull with a ribbed lead slug
            std::vector<Ring> rings = {{-0.5f, 0.0f, kBrass}, {-0.5f, 0.22f, kBrass}, {-0.38f, 0.22f, kBrass},
                                       {-0.38f, 0.2f, kRed},  {0.1f, 0.2f, kRed},     {0.1f, 0.18f, kSteel}};
            for (int i = 0; i < 4; ++i) {
                float z = 0.14f + static_cast<float>(i) * 0.07f;
                rings.push_back({z, 0.18f, kSteel});
                rings.push_back({z + 0.035f, 0.15f, kSteel});
            }
            rings.push_back({0.45f, 0.14f, kSteel});
            rings.push_back({0.5f, 0.0f, kSteel});
            return Finish("Bullet_Slug", Lathe(rings));
        }
        case 9: {  // sniper round: long, slim, boat-tailed
            std::vector<Ring> rings = Cartridge(0.09f, -0.05f, kBrass, kCopper, kCopper, 1.0f);
            return Finish("Bullet_Sniper", Lathe(rings));
        }
        case 10: {  // harpoon bolt: a steel shaft with a barbed head and vanes
            MeshBuilder b("Bullet_Harpoon");
            b.Append(Lathe({{-0.5f, 0.0f, kSteel},
                            {-0.5f, 0.03f, kSteel},
                            {0.25f, 0.03f, kSteel},
                            {0.25f, 0.07f, kDark},
                            {0.5f, 0.0f, kDark}},
                           8));
            AddVanes(b, -0.5f, -0.3f, 0.09f, kRed);
            for (float side : {1.0f, -1.0f}) {
                AddFin(b, {0, 0, 0.3f}, {{side * 0.1f, 0, 0.2f}, {side * 0.02f, 0, 0.25f}}, kDark);
            }
            return b.Finish();
        }
        case 11: {  // capture dart: a green syringe with white fletching
            MeshBuilder b("Bullet_CaptureDart");
            b.Append(Lathe({{-0.5f, 0.0f, kGreen},
                            {-0.5f, 0.07f, kGreen},
                            {-0.2f, 0.07f, kGreen},
                            {-0.2f, 0.09f, kWhite},
                            {0.15f, 0.09f, kGreen},
                            {0.15f, 0.09f, glm::vec4(0.7f, 1.0f, 0.7f, 1)},
                            {0.25f, 0.05f, kSteel},
                            {0.25f, 0.015f, kSteel},
                            {0.5f, 0.0f, kSteel}},
                           12));
            AddVanes(b, -0.5f, -0.25f, 0.16f, kWhite);
            return b.Finish();
        }
        case 12: {  // blast shell: a fat red shell, yellow bands, a fuse nose
            return Finish("Bullet_BlastShell", Lathe({{-0.5f, 0.0f, kDark},
                                                      {-0.5f, 0.2f, kDark},
                                                      {-0.42f, 0.22f, kYellow},
                                                      {-0.32f, 0.22f, kYellow},
                                                      {-0.32f, 0.22f, kRed},
                                                      {0.05f, 0.22f, kRed},
                                                      {0.05f, 0.22f, kYellow},
                                                      {0.12f, 0.22f, kYellow},
                                                      {0.12f, 0.22f, kRed},
                                                      {0.3f, 0.16f, kRed},
                                                      {0.42f, 0.07f, kRed},
                                                      {0.42f, 0.06f, kSteel},
                                                      {0.5f, 0.0f, kSteel}},
                                                     16));
        }
        case 13: {  // bait capsule: a rounded two-tone pill with a glowing band
            std::vector<Ring> rings;
            for (int i = 0; i <= 12; ++i) {
                float t = static_cast<float>(i) / 12.0f;
                float z = -0.5f + t;
                float edge = std::min(t, 1 - t) / 0.25f;
                float r = 0.2f * std::sqrt(std::max(
                                     0.0f, 1 - (1 - std::min(edge, 1.0f)) * (1 - std::min(edge, 1.0f))));
                glm::vec4 c = t < 0.45f ? kPink : (t < 0.55f ? kYellow : kWhite);
                rings.push_back({z, r, c});
            }
            return Finish("Bullet_BaitCapsule", Lathe(rings));
        }
        default:
            return nullptr;
    }
}

}  // namespace

const std::vector<std::string>& BulletMeshNames() {
    static const std::vector<std::string> names = {
        "Bullet_Standard",   "Bullet_ArmorPiercing",   "Bullet_HollowPoint", "Bullet_HighExplosive",
        "Bullet_Tungsten",   "Bullet_Electromagnetic", "Bullet_Pistol",      "Bullet_Magnum",
        "Bullet_Slug",       "Bullet_Sniper",          "Bullet_Harpoon",     "Bullet_CaptureDart",
        "Bullet_BlastShell", "Bullet_BaitCapsule"};
    return names;
}

MeshPtr Bullet(std::string_view name) {
    const std::vector<std::string>& names = BulletMeshNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return BuildBullet(static_cast<int>(i));
        }
    }
    return nullptr;
}

MeshPtr Sunfish(const Palette& p) {
    MeshBuilder b("Sunfish");
    // A tall, short disc: the body ends in a frilled stump instead of a tail.
    auto profile = [](float t) {
        return 0.15f + 0.85f * std::pow(std::max(0.0f, std::sin(kPi * (0.15f + 0.85f * t))), 0.6f);
    };
    auto paint = [&](float t, float a) {
        glm::vec4 c = Mix(p.belly, p.back, 0.5f + 0.8f * std::sin(a));
        if (detail::Noise2(t * 9, a * 3, 11) > 0.74f) {
            c = Mix(c, p.accent, 0.6f);
        }
        return c;
    };
    b.Append(Revolve(profile, -0.3f, 0.4f, 0.09f, 0.42f, 20, 18, paint));
    glm::vec4 fin = Mix(p.back, p.accent, 0.35f);
    // Dorsal and anal fins: long blades above and below the rear of the body.
    AddFin(b, {0, 0.3f, -0.05f}, {{0, 0.36f, 0.05f}, {0, 0.82f, -0.12f}, {0, 0.7f, -0.24f}, {0, 0.3f, -0.2f}},
           fin);
    AddFin(b, {0, -0.3f, -0.05f},
           {{0, -0.36f, 0.05f}, {0, -0.82f, -0.12f}, {0, -0.7f, -0.24f}, {0, -0.3f, -0.2f}}, fin);
    // The clavus: a scalloped frill along the back edge.
    std::vector<glm::vec3> frill;
    for (int i = 0; i <= 8; ++i) {
        float y = -0.38f + 0.76f * static_cast<float>(i) / 8.0f;
        frill.push_back({0, y, -0.36f - (i % 2 == 0 ? 0.06f : 0.0f)});
    }
    AddFin(b, {0, 0, -0.26f}, frill, fin);
    AddEyes(b, {0.07f, 0.1f, 0.28f}, 0.045f);
    return b.Finish();
}

MeshPtr Nautilus(const Palette& p) {
    MeshBuilder b("Nautilus");
    // The shell: a tube along a logarithmic spiral in the y-z plane, growing
    // towards its opening at the front; stripes run across the coils.
    std::vector<glm::vec3> path;
    const int steps = 60;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float angle = kPi * 2.2f * (1 - t);
        float radius = 0.34f * std::exp(-1.4f * (1 - t) * 1.1f);
        path.push_back({0, radius * std::sin(angle) + 0.02f, -radius * std::cos(angle) - 0.02f});
    }
    Mesh shell = detail::Tube(
        path, [](float t) { return 0.03f + 0.2f * t * t; }, 16, p.back);
    for (Vertex& v : shell.vertices) {
        float stripe = std::sin(std::atan2(v.position.y, v.position.z) * 9.0f);
        bool top = v.position.y > 0.0f;
        v.color = top && stripe > 0.2f ? p.accent : Mix(p.belly, p.back, 0.5f + v.normal.y);
    }
    b.Append(shell);
    // The hood and the tentacles reaching forward out of the opening.
    const MeshPtr sphere = Sphere(14, 10);
    b.Append(*sphere, glm::scale(glm::translate(glm::mat4(1), {0, 0.05f, 0.28f}), {0.26f, 0.22f, 0.16f}),
             Mix(p.accent, p.belly, 0.4f));
    for (int i = 0; i < 10; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 10.0f;
        std::vector<glm::vec3> arm;
        for (int k = 0; k <= 8; ++k) {
            float t = static_cast<float>(k) / 8.0f;
            float spread = 0.05f + 0.06f * t;
            arm.push_back({std::cos(a) * spread, std::sin(a) * spread - 0.04f + 0.02f * std::sin(t * 6 + a),
                           0.32f + t * 0.22f});
        }
        b.Append(detail::Tube(
            arm, [](float t) { return 0.014f * (1 - t) + 0.004f; }, 5, p.belly));
    }
    AddEyes(b, {0.12f, 0.08f, 0.3f}, 0.035f);
    return b.Finish();
}

MeshPtr Hammerhead(const Palette& p) {
    MeshBuilder b("Hammerhead");
    b.Append(*Shark(p));
    // The cephalofoil: a flat wing across the snout with an eye at each end.
    const MeshPtr sphere = Sphere(16, 8);
    b.Append(*sphere, glm::scale(glm::translate(glm::mat4(1), {0, 0.01f, 0.44f}), {0.42f, 0.035f, 0.09f}),
             Mix(p.back, p.belly, 0.2f));
    AddEyes(b, {0.21f, 0.01f, 0.44f}, 0.022f);
    return b.Finish();
}

MeshPtr Swordfish(const Palette& p) {
    MeshBuilder b("Swordfish");
    // A slimmer shark body, a tall sickle dorsal fin and the long flat bill.
    b.Append(*Shark(p), glm::scale(glm::translate(glm::mat4(1), {0, 0, -0.12f}), {0.85f, 0.95f, 0.8f}));
    b.Append(detail::Tube(
        {{0, 0.0f, 0.26f}, {0, 0.005f, 0.5f}, {0, 0.01f, 0.75f}},
        [](float t) { return 0.03f * (1 - t) + 0.004f; }, 8, Mix(p.back, p.belly, 0.3f)));
    AddFin(b, {0, 0.09f, 0.05f}, {{0, 0.1f, 0.14f}, {0, 0.42f, -0.02f}, {0, 0.1f, -0.08f}}, p.back);
    return b.Finish();
}

MeshPtr ContentMesh(std::string_view name, const Palette& p) {
    if (name == "Sunfish") {
        return Sunfish(p);
    }
    if (name == "Nautilus") {
        return Nautilus(p);
    }
    if (name == "Hammerhead") {
        return Hammerhead(p);
    }
    if (name == "Swordfish") {
        return Swordfish(p);
    }
    return Bullet(name);
}

const std::vector<std::string>& ContentMeshNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = {"Sunfish", "Nautilus", "Hammerhead", "Swordfish"};
        const std::vector<std::string>& bullets = BulletMeshNames();
        all.insert(all.end(), bullets.begin(), bullets.end());
        return all;
    }();
    return names;
}

}  // namespace engine::meshes
