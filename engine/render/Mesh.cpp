/*
 * Gives each constructed mesh an id, measures its bounds on demand, and assembles meshes in a
 * builder. The builder's methods append to one vertex list and one index list, with indices
 * counted from the start of the whole mesh. Finish then drops collapsed faces and moves the result
 * into a shared, constant mesh.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <limits>

namespace engine {

namespace {
// Atomic, so meshes constructed on different threads still get distinct ids; counting starts at 1.
std::atomic<uint64_t> nextMeshId{1};
}

Mesh::Mesh() : id_(nextMeshId++) {}

Bounds Mesh::bounds() const {
    if (boundsKnown_) {
        return bounds_;
    }
    // An empty mesh returns a zero box without caching it, so vertices added later are still
    // measured.
    if (vertices.empty()) {
        return {};
    }
    // Starts inside out, so the first vertex sets both corners.
    Bounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    for (const Vertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    bounds_ = b;
    boundsKnown_ = true;
    return b;
}

void MeshBuilder::Append(const Mesh& part, const glm::mat4& transform, glm::vec4 tint) {
    // Taken before any vertex is added: with 10 vertices present, the part's index 2 becomes 12.
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    // Normals follow the inverse transpose, so squashed spheres stay lit correctly.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (Vertex v : part.vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        glm::vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        // A normal too short to normalise becomes straight up instead of dividing by nearly zero.
        v.normal = len > 1e-6f ? n / len : glm::vec3(0, 1, 0);
        v.color *= tint;
        mesh_.vertices.push_back(v);
    }
    for (uint32_t i : part.indices) {
        mesh_.indices.push_back(base + i);
    }
}

uint32_t MeshBuilder::AddVertex(const Vertex& v) {
    mesh_.vertices.push_back(v);
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::AddGridTriangles(uint32_t first, int rows, int cols) {
    const auto row = static_cast<uint32_t>(cols + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(rows); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(cols); ++j) {
            // With first 0 and cols 2 a row is 3 vertices, so the first cell gives (0, 3, 1) and
            // (1, 3, 4).
            uint32_t a = first + i * row + j;
            AddTriangle(a, a + row, a + 1);
            AddTriangle(a + 1, a + row, a + row + 1);
        }
    }
}

void MeshBuilder::AddFlatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    n = len > 1e-8f ? n / len : glm::vec3(0, 1, 0);
    uint32_t ia = AddVertex({a, n, color, {0, 0}});
    uint32_t ib = AddVertex({b, n, color, {1, 0}});
    uint32_t ic = AddVertex({c, n, color, {0, 1}});
    AddTriangle(ia, ib, ic);
}

MeshPtr MeshBuilder::Finish() {
    // Faces with two corners on one point (a sphere's poles, a body's pointed ends) never cover
    // a pixel, but a software rasteriser still transforms and sets up each of them.
    constexpr float kSamePoint = 1e-12f;  // squared distance
    auto same = [&](uint32_t a, uint32_t b) {
        const glm::vec3 d = mesh_.vertices[a].position - mesh_.vertices[b].position;
        return glm::dot(d, d) <= kSamePoint;
    };
    std::vector<uint32_t>& idx = mesh_.indices;
    size_t kept = 0;
    uint32_t closedKept = 0;
    // Compacts in place: kept never passes i, so no unread index is overwritten. Vertices stay,
    // even those no face uses any more.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const uint32_t a = idx[i];
        const uint32_t b = idx[i + 1];
        const uint32_t c = idx[i + 2];
        if (same(a, b) || same(b, c) || same(c, a)) {
            continue;
        }
        idx[kept] = a;
        idx[kept + 1] = b;
        idx[kept + 2] = c;
        kept += 3;
        // Dropped faces must also leave the closed range: if one of two closed faces goes, its
        // count falls from 6 to 3.
        if (i < mesh_.closedIndexCount) {
            closedKept += 3;
        }
    }
    idx.resize(kept);
    mesh_.closedIndexCount = closedKept;
    return std::make_shared<const Mesh>(std::move(mesh_));
}

}  // namespace engine
