// Parametric sea creatures: bodies of revolution with fins, tails and eyes,
// painted with vertex colours so each kind reads at a glance under fog.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshShapes.h"

namespace engine::meshes {

using detail::AddEyes;
using detail::AddFin;
using detail::kPi;
using detail::Mix;
using detail::Revolve;

namespace {

// sin(pi x) kept at or above zero: at x = 1 it rounds to a tiny negative, and a fractional power of that is
// NaN.
float SinPi(float x) {
    return std::max(0.0f, std::sin(kPi * x));
}

// Back colour on top fading to the belly colour below: the countershading every fish has.
glm::vec4 Countershade(const Palette& p, float angle) {
    return Mix(p.belly, p.back, 0.5f + 0.9f * std::sin(angle));
}

glm::vec3 Mirror(glm::vec3 v) {
    return {-v.x, v.y, v.z};
}

// The outline is taken by value because the loop flips it in place for the second fin; the
// caller's points stay as they were. Callers give one side only, and both root and outline must be
// mirrored together or the second fin would stretch across the body.
void AddPairedFin(MeshBuilder& b, glm::vec3 root, std::vector<glm::vec3> outline, glm::vec4 color) {
    AddFin(b, root, outline, color);
    for (glm::vec3& v : outline) {
        v = Mirror(v);
    }
    AddFin(b, Mirror(root), outline, color);
}

}  // namespace

MeshPtr Fish(const Palette& p) {
    MeshBuilder b("Fish");
    // t runs from the tail (0) to the nose (1). The inner power shifts the widest point: t^0.75
    // reaches 0.5 at t of about 0.4, so the body is thickest slightly behind its middle. The 0.08
    // floor keeps both ends blunt instead of closing to a point.
    auto profile = [](float t) { return 0.08f + 0.92f * std::pow(SinPi(std::pow(t, 0.75f)), 0.8f); };
    auto paint = [&](float t, float a) {
        glm::vec4 c = Countershade(p, a);
        // Two bold bands across the flank, like a reef fish.
        float band = std::fmod(t * 3.2f + 0.1f, 1.0f);
        // band falls below 0.16 around t = 0.28 to 0.33 and 0.59 to 0.64, which are the two
        // stripes. It also does so near t = 0 and from about 0.91, and the limits on t cut those
        // two off at the tail and snout.
        if (t > 0.2f && t < 0.85f && band < 0.16f) {
            c = p.accent;
        }
        return c;
    };
    b.Append(Revolve(profile, -0.5f, 0.5f, 0.1f, 0.24f, 20, 24, paint));
    AddEyes(b, {0.075f, 0.06f, 0.32f}, 0.06f);
    // Body and eyes are closed surfaces and the fins that follow are thin sheets, so the call has
    // to stay between them. The other creatures here with both kinds of part keep the same order.
    b.EndClosedPart();
    glm::vec4 fin = Mix(p.accent, p.back, 0.3f);
    // The tail's tips reach back to z -0.74 while the two middle points stop at -0.62, which cuts
    // the fork.
    AddFin(b, {0, 0, -0.46f},
           {{0, 0.24f, -0.74f}, {0, 0.04f, -0.62f}, {0, -0.04f, -0.62f}, {0, -0.24f, -0.74f}}, fin);
    AddFin(b, {0, 0.2f, 0.05f}, {{0, 0.22f, 0.22f}, {0, 0.36f, 0.02f}, {0, 0.3f, -0.18f}, {0, 0.16f, -0.3f}},
           fin);
    AddFin(b, {0, -0.18f, -0.1f}, {{0, -0.2f, 0.02f}, {0, -0.3f, -0.16f}, {0, -0.14f, -0.3f}}, fin);
    AddPairedFin(b, {0.08f, -0.05f, 0.18f},
                 {{0.12f, -0.08f, 0.16f}, {0.2f, -0.14f, 0.02f}, {0.1f, -0.1f, 0.04f}}, fin);
    return b.Finish();
}

MeshPtr Shark(const Palette& p) {
    MeshBuilder b("Shark");
    // The exponent above 1 moves the widest point the other way from Fish: t^1.25 is 0.5 at t of
    // about 0.57, so the bulk sits ahead of the middle and the body narrows over a longer stretch
    // towards the tail.
    auto profile = [](float t) { return 0.06f + 0.94f * std::pow(SinPi(std::pow(t, 1.25f)), 0.7f); };
    // The factor 1.4, against 0.9 in Countershade, makes the mix weight cross from 0 to 1 within
    // sin(a) of about -0.36 to 0.36, so the line between back and belly is harder than on the
    // fish.
    b.Append(Revolve(profile, -0.5f, 0.5f, 0.11f, 0.12f, 20, 28,
                     [&](float, float a) { return Mix(p.belly, p.back, 0.5f + 1.4f * std::sin(a)); }));
    AddEyes(b, {0.07f, 0.035f, 0.34f}, 0.022f);
    b.EndClosedPart();
    glm::vec4 fin = p.back * 0.85f;
    // Scaling the colour by 0.85 scaled its alpha too, so it is set back to opaque.
    fin.a = 1;
    AddFin(b, {0, 0.1f, 0.02f},
           {{0, 0.11f, 0.16f}, {0, 0.34f, -0.06f}, {0, 0.26f, -0.06f}, {0, 0.1f, -0.12f}}, fin);
    AddFin(b, {0, 0.01f, -0.46f},
           {{0, 0.02f, -0.42f},
            {0, 0.3f, -0.7f},
            {0, 0.2f, -0.66f},
            {0, 0.0f, -0.56f},
            {0, -0.16f, -0.64f},
            {0, -0.02f, -0.44f}},
           fin);
    AddFin(b, {0, 0.06f, -0.28f}, {{0, 0.06f, -0.24f}, {0, 0.12f, -0.32f}, {0, 0.05f, -0.33f}}, fin);
    AddPairedFin(
        b, {0.07f, -0.05f, 0.14f},
        {{0.09f, -0.06f, 0.2f}, {0.36f, -0.16f, -0.06f}, {0.26f, -0.12f, -0.04f}, {0.08f, -0.06f, 0.02f}},
        fin);
    // Gill slits: dark strokes behind the eye.
    for (int i = 0; i < 4; ++i) {
        float z = 0.22f - static_cast<float>(i) * 0.025f;
        AddPairedFin(b, {0.092f, 0.03f, z}, {{0.093f, -0.03f, z - 0.005f}, {0.093f, -0.03f, z + 0.006f}},
                     glm::vec4(0.15f, 0.17f, 0.2f, 1));
    }
    return b.Finish();
}

MeshPtr Ray(const Palette& p) {
    MeshBuilder b("Ray");
    // A wide, flat diamond seen from above.
    auto profile = [](float t) {
        // The two branches meet at 1 where t is 0.6 and fall to 0 at both ends. Neither base goes
        // negative for t within 0 to 1, which the fractional powers need to stay clear of NaN.
        return t < 0.6f ? std::pow(t / 0.6f, 0.7f) : std::pow((1 - t) / 0.4f, 0.8f);
    };
    auto paint = [&](float t, float a) {
        glm::vec4 c = std::sin(a) > -0.1f ? p.back : p.belly;
        // Truncating t * 14 and a * 6 gives every vertex in a cell the same hash, so spots appear
        // as patches and stay the same on each build. Both values must be non-negative, since
        // converting a negative float to unsigned is undefined.
        float spot = detail::Hash(static_cast<uint32_t>(t * 14) * 31U + static_cast<uint32_t>(a * 6));
        if (std::sin(a) > 0.1f && spot > 0.72f) {
            c = p.accent;
        }
        return c;
    };
    b.Append(Revolve(profile, -0.4f, 0.45f, 0.5f, 0.06f, 24, 24, paint));
    AddEyes(b, {0.06f, 0.045f, 0.22f}, 0.025f);
    b.EndClosedPart();
    // The tail starts at z -0.38, ahead of the body's end at -0.4, so the two overlap and leave no
    // gap.
    b.Append(detail::Tube(
        {{0, 0, -0.38f}, {0, 0.01f, -0.6f}, {0, 0.02f, -0.85f}, {0, 0.04f, -1.1f}},
        [](float t) { return 0.02f * (1 - t) + 0.004f; }, 6, p.back));
    return b.Finish();
}

MeshPtr Eel(const Palette& p) {
    MeshBuilder b("Eel");
    std::vector<glm::vec3> path;
    for (int i = 0; i <= 40; ++i) {
        float t = static_cast<float>(i) / 40.0f;
        path.push_back({0.06f * std::sin(t * 2.5f * kPi) * t, 0, -0.5f + t});
    }
    // The sine argument runs from 0.2 to 0.95, so it stays off the zeros at 0 and 1 and the body
    // keeps some thickness at both ends: about 0.039 at the tail, 0.047 at t = 0.4 and 0.026 at
    // the head.
    Mesh body = detail::Tube(
        path, [](float t) { return 0.012f + 0.035f * std::pow(SinPi(0.2f + 0.75f * t), 0.5f); }, 12, p.back);
    for (Vertex& v : body.vertices) {
        // Tube takes a single colour, so the countershading is painted afterwards from how far
        // each normal points up.
        v.color = Mix(p.belly, p.back, 0.5f + 1.2f * v.normal.y);
    }
    b.Append(body);
    AddEyes(b, {0.03f, 0.02f, 0.45f}, 0.016f);
    b.EndClosedPart();
    glm::vec4 fin = Mix(p.accent, p.back, 0.4f);
    // Runs along path points 4 to 33 of 41, leaving tail tip and head bare; changing the number of
    // points means changing these limits. Each step adds a quad 0.03 high as two triangles. Its
    // base, 0.035 above the centre line, is below the body's surface along this whole stretch, so
    // no gap opens.
    for (size_t i = 4; i + 1 < 34; ++i) {
        glm::vec3 a = path[i] + glm::vec3(0, 0.035f, 0);
        glm::vec3 c = path[i + 1] + glm::vec3(0, 0.035f, 0);
        b.AddFlatTriangle(a, c, c + glm::vec3(0, 0.03f, 0), fin);
        b.AddFlatTriangle(a, c + glm::vec3(0, 0.03f, 0), a + glm::vec3(0, 0.03f, 0), fin);
    }
    return b.Finish();
}

MeshPtr Jellyfish(const Palette& p) {
    MeshBuilder b("Jellyfish");
    // The bell: a dome opening downwards, revolved about +z and stood up along +y.
    auto bell = Revolve([](float t) { return std::sqrt(std::max(0.0f, 1 - t * t)) * (1 - 0.15f * t); }, 0.0f,
                        0.3f, 0.35f, 0.35f, 24, 12, [&](float t, float) { return Mix(p.back, p.accent, t); });
    // Turning by -90 degrees about x takes +z to +y, so the dome's closed end points up and its
    // open rim, at t = 0, lies at y = 0 where the tentacles begin.
    b.Append(bell, glm::rotate(glm::mat4(1), -kPi * 0.5f, glm::vec3(1, 0, 0)));
    for (int i = 0; i < 10; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 10.0f;
        std::vector<glm::vec3> path;
        for (int k = 0; k <= 12; ++k) {
            float t = static_cast<float>(k) / 12.0f;
            float r = 0.3f - 0.05f * t;
            // Adding a to the phase makes each tentacle bend differently, so they do not sway as
            // one. They hang from radius 0.3, just inside the bell's 0.35 rim.
            path.push_back({std::cos(a) * r + 0.04f * std::sin(t * 9 + a), -t * 0.85f, std::sin(a) * r});
        }
        b.Append(detail::Tube(
            path, [](float t) { return 0.012f * (1 - t) + 0.003f; }, 5, p.belly));
    }
    for (int i = 0; i < 4; ++i) {
        // The 0.4 offset turns these four thicker, shorter arms away from the angles of the outer
        // tentacles.
        float a = 2 * kPi * static_cast<float>(i) / 4.0f + 0.4f;
        std::vector<glm::vec3> path;
        for (int k = 0; k <= 10; ++k) {
            float t = static_cast<float>(k) / 10.0f;
            path.push_back({std::cos(a) * 0.06f * (1 + t) + 0.03f * std::sin(t * 6), -t * 0.6f,
                            std::sin(a) * 0.06f * (1 + t)});
        }
        b.Append(detail::Tube(
            path, [](float t) { return 0.035f * (1 - t) + 0.01f; }, 6, p.accent));
    }
    return b.Finish();
}

MeshPtr Turtle(const Palette& p) {
    MeshBuilder b("Turtle");
    const MeshPtr sphere = Sphere(24, 16);
    // A copy, because the plates are painted into its vertices while the plain sphere is used
    // again for the head and flippers.
    Mesh shell = *sphere;
    for (Vertex& v : shell.vertices) {
        // Plates: cells of a coarse grid over the dome, edged darker.
        float u = v.position.x * 7.0f;
        float w = v.position.z * 6.0f;
        // Distance to the nearest whole number in u or w, whichever is closer, from 0 to 0.5. At u
        // = 0.95 the first term is 0.05, below the 0.1 limit, so the vertex is painted as an edge.
        // The grid is laid out before the shell is scaled, so plates stretch with it.
        float edge = std::min(std::abs(std::fmod(std::abs(u) + 0.5f, 1.0f) - 0.5f),
                              std::abs(std::fmod(std::abs(w) + 0.5f, 1.0f) - 0.5f));
        v.color = v.position.y > -0.05f ? (edge < 0.1f ? p.accent : p.back) : p.belly;
    }
    b.Append(shell, glm::scale(glm::mat4(1), glm::vec3(0.8f, 0.3f, 1.0f)));
    glm::vec4 skin = Mix(p.belly, p.back, 0.45f);
    b.Append(*sphere, glm::scale(glm::translate(glm::mat4(1), {0, 0.02f, 0.55f}), {0.2f, 0.16f, 0.26f}),
             skin);
    AddEyes(b, {0.07f, 0.06f, 0.63f}, 0.035f);
    for (float side : {1.0f, -1.0f}) {
        glm::mat4 front = glm::translate(glm::mat4(1), {side * 0.5f, -0.02f, 0.22f});
        // Side flips the turn along with the offset, which keeps left and right mirror images. The
        // matrix applies the scale first, then this turn, then the translation, so the flipper is
        // shaped along its own axes before it is swung back.
        front = glm::rotate(front, side * 0.6f, glm::vec3(0, 1, 0));
        b.Append(*sphere, glm::scale(front, {0.55f, 0.05f, 0.16f}), skin);
        glm::mat4 rear = glm::translate(glm::mat4(1), {side * 0.3f, -0.03f, -0.42f});
        rear = glm::rotate(rear, -side * 0.5f, glm::vec3(0, 1, 0));
        b.Append(*sphere, glm::scale(rear, {0.22f, 0.05f, 0.12f}), skin);
    }
    b.EndClosedPart();  // shell, head, eyes and flippers are all closed
    return b.Finish();
}

MeshPtr Squid(const Palette& p) {
    MeshBuilder b("Squid");
    auto mantle = Revolve(
        [](float t) { return std::pow(t, 0.55f) * (1 - 0.3f * t * t); }, -0.5f, 0.12f, 0.1f, 0.1f, 16, 16,
        [&](float t, float a) {
            glm::vec4 c = Mix(p.belly, p.back, 0.5f + std::sin(a));
            // One hash per cell of t * 30 by a * 5, as on the ray: a cell is wholly accent or
            // wholly base colour, and t and a must not be negative.
            return detail::Hash(static_cast<uint32_t>(t * 30) * 7U + static_cast<uint32_t>(a * 5)) > 0.8f
                       ? p.accent
                       : c;
        });
    b.Append(mantle);
    // The mantle's open front end is hidden inside the head.
    const MeshPtr sphere = Sphere(16, 10);
    b.Append(*sphere, glm::scale(glm::translate(glm::mat4(1), {0, 0, 0.17f}), {0.13f, 0.12f, 0.14f}), p.back);
    AddEyes(b, {0.06f, 0.02f, 0.18f}, 0.04f);
    b.EndClosedPart();
    AddPairedFin(b, {0.02f, 0, -0.3f}, {{0.02f, 0, -0.15f}, {0.16f, 0, -0.36f}, {0.01f, 0, -0.48f}}, p.back);
    for (int i = 0; i < 8; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 8.0f;
        std::vector<glm::vec3> path;
        for (int k = 0; k <= 10; ++k) {
            float t = static_cast<float>(k) / 10.0f;
            float spread = 0.03f + 0.07f * t;
            // The arms fan out from 0.03 to 0.1 off the axis and start at z 0.22, inside the head,
            // which hides their roots.
            path.push_back({std::cos(a) * spread, std::sin(a) * spread + 0.02f * std::sin(t * 7 + a),
                            0.22f + t * 0.35f});
        }
        b.Append(detail::Tube(
            path, [](float t) { return 0.018f * (1 - t) + 0.004f; }, 6, Mix(p.back, p.belly, 0.3f)));
    }
    return b.Finish();
}

MeshPtr Puffer(const Palette& p) {
    MeshBuilder b("Puffer");
    const MeshPtr sphere = Sphere(24, 16);
    Mesh body = *sphere;
    for (Vertex& v : body.vertices) {
        v.color = Mix(p.belly, p.back, 0.5f + 1.6f * v.normal.y);
        if (v.normal.y > 0.2f && detail::Noise2(v.position.x * 22, v.position.z * 22, 5) > 0.72f) {
            v.color = p.accent;
        }
    }
    b.Append(body, glm::scale(glm::mat4(1), {0.62f, 0.56f, 0.68f}));
    // Spikes spread evenly over the body (a golden-angle spiral).
    Mesh spike = Revolve([](float t) { return 1 - t; }, 0.0f, 0.09f, 0.018f, 0.018f, 5, 1,
                         [&](float, float) { return Mix(p.accent, p.belly, 0.5f); });
    const int count = 70;
    for (int i = 0; i < count; ++i) {
        // Equal steps in y cover equal areas of a sphere, so the spikes do not crowd at the poles.
        // The half step keeps y between about -0.986 and 0.986, so r never reaches 0.
        float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / count;
        float r = std::sqrt(1 - y * y);
        float a = 2.39996f * static_cast<float>(i);
        glm::vec3 n{r * std::cos(a), y, r * std::sin(a)};
        if (n.z > 0.8f) {
            continue;  // keep the face clear
        }
        // These radii are slightly under half the body's scale (0.31, 0.28, 0.34), which sinks
        // each spike's base below the skin.
        glm::vec3 at = n * glm::vec3(0.3f, 0.27f, 0.33f);
        glm::mat4 m = glm::translate(glm::mat4(1), at);
        glm::vec3 z{0, 0, 1};
        glm::vec3 axis = glm::cross(z, n);
        // Turns the spike from its built direction, +z, onto n. Rounding can push the dot product
        // past 1, where acos gives NaN, hence the clamp; an almost zero axis cannot be normalised,
        // hence the length test below.
        float angle = std::acos(glm::clamp(glm::dot(z, n), -1.0f, 1.0f));
        if (glm::length(axis) > 1e-4f) {
            m = glm::rotate(m, angle, glm::normalize(axis));
        }
        b.Append(spike, m);
    }
    AddEyes(b, {0.16f, 0.08f, 0.24f}, 0.07f);
    b.EndClosedPart();  // the spikes' open bases sit inside the body
    glm::vec4 fin = Mix(p.accent, p.back, 0.5f);
    AddFin(b, {0, 0, -0.32f}, {{0, 0.1f, -0.46f}, {0, 0, -0.42f}, {0, -0.1f, -0.46f}}, fin);
    AddPairedFin(b, {0.28f, -0.02f, 0.02f},
                 {{0.3f, 0.04f, 0.02f}, {0.4f, 0.0f, -0.08f}, {0.3f, -0.06f, -0.02f}}, fin);
    return b.Finish();
}

}  // namespace engine::meshes
