/*
 * Turns profiles, paths and outlines into vertices and triangles for the mesh generators, at a
 * tessellation set per thread. ScopedDetail sets the scale for its lifetime, Detailed applies it
 * to a count, and Revolve and Tube use the reduced counts while widening their sections to make up
 * for lost sides. Eyes follow the same scale through Sphere, while fins keep their whole outline.
 * Hash turns an integer into a repeatable fraction, and Noise2 blends such fractions over a grid.
 */
#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshFactory.h"

namespace engine::meshes::detail {

namespace {
thread_local float detailScale = 1.0f;

// How much wider a coarse n-sided section must be to cover the area of the full one: thinned
// branches and tentacles are what the eye notices first when a mesh loses sides.
float SectionWidening(int fullSides, int sides) {
    // Area of a regular n-gon up to a constant factor, which cancels in the ratio. Going from 6
    // sides to 3 gives 5.196 / 2.598 = 2, so the radius grows by sqrt(2), about 1.41.
    auto area = [](int n) { return static_cast<float>(n) * std::sin(2.0f * kPi / static_cast<float>(n)); };
    return sides >= fullSides ? 1.0f : std::sqrt(area(fullSides) / area(sides));
}

}  // namespace

float DetailScale() {
    return detailScale;
}

ScopedDetail::ScopedDetail(float scale) : previous_(detailScale) {
    // Replaces the scale rather than multiplying it, so a nested scope of 0.5 inside 0.5 still
    // means 0.5. The destructor puts the outer value back.
    detailScale = std::clamp(scale, 0.05f, 1.0f);
}

ScopedDetail::~ScopedDetail() {
    detailScale = previous_;
}

int Detailed(int full, int minimum) {
    // Counts already at or below the minimum pass through unchanged, which also keeps the clamp's
    // bounds in order. Otherwise 24 at scale 0.25 gives 6, while 10 with minimum 4 rounds to 3 and
    // is raised to 4.
    if (full <= minimum) {
        return full;
    }
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(full) * detailScale)), minimum, full);
}

Mesh Revolve(const std::function<float(float)>& radius, float z0, float z1, float width, float height,
             int segments, int rings, const std::function<glm::vec4(float, float)>& color) {
    // Patterns (bands, spots) are painted along the body ring by ring, so a coarse body keeps its
    // rings and loses sides.
    const int fullSegments = segments;
    segments = Detailed(segments, 3);
    const float widen = SectionWidening(fullSegments, segments);
    width *= widen;
    height *= widen;
    Mesh m;
    m.name = "Revolve";
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);
        float z = z0 + (z1 - z0) * t;
        float r = radius(t);
        float dt = 1e-3f;
        // Slope of the profile along z by central difference. At t = 0 and t = 1 the sample is cut
        // to one side and the divisor shrinks with it, so `radius` is never asked outside [0, 1].
        // z1 must differ from z0, and rings must be at least 1.
        float dr = (radius(std::min(1.0f, t + dt)) - radius(std::max(0.0f, t - dt))) /
                   ((z1 - z0) * (std::min(1.0f, t + dt) - std::max(0.0f, t - dt)));
        // The last column repeats the first position with u = 1 instead of 0, so the texture does
        // not run backwards across the closing strip.
        for (int j = 0; j <= segments; ++j) {
            float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(a);
            float s = std::sin(a);
            Vertex v;
            v.position = {r * width * c, r * height * s, z};
            // A narrowing profile has a negative slope, which tilts the normal towards z1. The
            // floor of 0.05 keeps some tilt where the body closes to a point.
            glm::vec3 n{c / width, s / height, -dr * std::max(r, 0.05f) * 4.0f};
            v.normal = glm::normalize(n);
            v.color = color(t, a);
            v.uv = {static_cast<float>(j) / static_cast<float>(segments), t};
            m.vertices.push_back(v);
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(rings); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            uint32_t a = i * row + j;
            uint32_t b = a + row;
            // Faces point outwards as long as z1 is greater than z0; swapping the ends would turn
            // the body inside out.
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    return m;
}

Mesh Tube(const std::vector<glm::vec3>& fullPath, const std::function<float(float)>& radius, int segments,
          glm::vec4 color, TubeEnd end) {
    Mesh m;
    m.name = "Tube";
    if (fullPath.size() < 2) {
        return m;
    }
    const int fullSegments = segments;
    segments = Detailed(segments, 3);
    const float widen = SectionWidening(fullSegments, segments);
    std::vector<glm::vec3> path;
    // Ten points at scale 0.5 become five, taken from indices 0, 2, 5, 7 and 9. A path of two or
    // three points is never thinned.
    const int points = Detailed(static_cast<int>(fullPath.size()), 3);
    if (points == static_cast<int>(fullPath.size())) {
        path = fullPath;
    } else {
        for (int i = 0; i < points; ++i) {
            float at = static_cast<float>(i) * static_cast<float>(fullPath.size() - 1) /
                       static_cast<float>(points - 1);
            path.push_back(fullPath[static_cast<size_t>(std::lround(at))]);
        }
    }
    glm::vec3 prevSide{1, 0, 0};
    for (size_t i = 0; i < path.size(); ++i) {
        // The last point has no successor and reuses the direction of the segment before it.
        // Neighbouring points must differ, or there is no direction to normalize.
        glm::vec3 dir = i + 1 < path.size() ? path[i + 1] - path[i] : path[i] - path[i - 1];
        dir = glm::normalize(dir);
        // Carry the side vector along the path so the tube does not twist.
        glm::vec3 side = prevSide - dir * glm::dot(prevSide, dir);
        // The path now runs along the old side vector, as when the first segment lies on x, so
        // nothing is left after the projection. A fresh side is taken from an axis that `dir` is
        // not close to.
        if (glm::length(side) < 1e-4f) {
            side = std::abs(dir.y) < 0.9f ? glm::cross(dir, glm::vec3(0, 1, 0))
                                          : glm::cross(dir, glm::vec3(1, 0, 0));
        }
        side = glm::normalize(side);
        prevSide = side;
        glm::vec3 up = glm::cross(dir, side);
        // Measured by point index, not by length, so unevenly spaced points stretch the radius
        // profile.
        float t = static_cast<float>(i) / static_cast<float>(path.size() - 1);
        float r = radius(t) * widen;
        for (int j = 0; j <= segments; ++j) {
            float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            glm::vec3 n = side * std::cos(a) + up * std::sin(a);
            m.vertices.push_back(
                {path[i] + n * r, n, color, {static_cast<float>(j) / static_cast<float>(segments), t}});
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < path.size(); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            uint32_t a = i * row + j;
            uint32_t b = a + row;
            // Wound outwards like a revolved body, so a tube can be part of a one-sided body.
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    // Only the far end is closed; the first ring stays open. The ring is duplicated because
    // sharing its vertices would smooth the shading over the rim.
    if (end == TubeEnd::Capped) {
        // The last ring again with the disc's own normal, round a centre point.
        const glm::vec3 along = glm::normalize(path.back() - path[path.size() - 2]);
        const auto lastRing = static_cast<uint32_t>(path.size() - 1) * row;
        const auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({path.back(), along, color, {0.5f, 1.0f}});
        for (uint32_t j = 0; j <= static_cast<uint32_t>(segments); ++j) {
            Vertex v = m.vertices[lastRing + j];
            v.normal = along;
            m.vertices.push_back(v);
        }
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            m.indices.insert(m.indices.end(), {centre, centre + 1 + j, centre + 2 + j});
        }
    }
    return m;
}

void SmoothNormals(Mesh& mesh) {
    for (Vertex& v : mesh.vertices) {
        v.normal = glm::vec3(0.0f);
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vertex& a = mesh.vertices[mesh.indices[i]];
        Vertex& b = mesh.vertices[mesh.indices[i + 1]];
        Vertex& c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // large faces weigh more. Only vertices shared by index are averaged, so duplicated seam
        // columns keep separate normals.
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : mesh.vertices) {
        float len = glm::length(v.normal);
        // Vertices without any usable face get an upward normal instead of a division by zero.
        v.normal = len > 1e-8f ? v.normal / len : glm::vec3(0, 1, 0);
    }
}

void AddFin(MeshBuilder& b, glm::vec3 root, const std::vector<glm::vec3>& outline, glm::vec4 color) {
    // An outline of n points gives n - 1 triangles, so fewer than two points add nothing.
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        b.AddFlatTriangle(root, outline[i], outline[i + 1], color);
    }
}

void AddEyes(MeshBuilder& b, glm::vec3 at, float size) {
    const MeshPtr sphere = Sphere(10, 6);  // eyes are small: few facets do
    for (float side : {1.0f, -1.0f}) {
        glm::vec3 p{at.x * side, at.y, at.z};
        // The sphere is 1 across, so `size` ends up as the diameter of the white. With size 0.1
        // the white reaches 0.05 sideways and the pupil 0.03 + 0.0325 = 0.0625, so it stands out
        // of the white.
        b.Append(*sphere, glm::scale(glm::translate(glm::mat4(1), p), glm::vec3(size)),
                 glm::vec4(0.95f, 0.95f, 0.9f, 1));
        glm::vec3 q = p + glm::vec3(side * size * 0.3f, 0, size * 0.05f);
        b.Append(*sphere, glm::scale(glm::translate(glm::mat4(1), q), glm::vec3(size * 0.65f)),
                 glm::vec4(0.03f, 0.03f, 0.05f, 1));
    }
}

glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}

float Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // Only 24 bits are kept because a float holds them exactly; more could round up to 1.
    return static_cast<float>(x & 0xffffffU) / 16777216.0f;
}

float Noise2(float x, float y, uint32_t seed) {
    float fx = std::floor(x);
    float fy = std::floor(y);
    auto corner = [&](float cx, float cy) {
        // Going through int32_t gives negative cells a defined wrapped value; a negative float
        // cast straight to unsigned would be undefined.
        auto ix = static_cast<uint32_t>(static_cast<int32_t>(cx));
        auto iy = static_cast<uint32_t>(static_cast<int32_t>(cy));
        return Hash(ix * 73856093U ^ iy * 19349663U ^ seed * 83492791U);
    };
    float tx = x - fx;
    float ty = y - fy;
    // Smoothstep fade: 0.25 becomes 0.156, and the slope is zero at both ends, so neighbouring
    // cells meet without a crease.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = corner(fx, fy) + (corner(fx + 1, fy) - corner(fx, fy)) * tx;
    float b = corner(fx, fy + 1) + (corner(fx + 1, fy + 1) - corner(fx, fy + 1)) * tx;
    return a + (b - a) * ty;
}

}  // namespace engine::meshes::detail
