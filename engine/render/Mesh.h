#pragma once
// Triangle meshes as the renderer draws them: positions, normals, vertex
// colours and texture coordinates, with bounds. Built on the CPU once and
// shared; a backend uploads a mesh the first time it sees its id.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0, 1, 0};
    glm::vec4 color{1.0f};  // multiplied into the material colour
    glm::vec2 uv{0.0f};
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

class Mesh {
public:
    Mesh();
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles, three per face
    // True for meshes that are closed or only ever seen from their front (rocks, the seabed): the
    // backend skips their triangles that face away. Their faces must then wind so that
    // (b - a) x (c - a) points along the outside normal. Sheets (fins, leaves) keep it false.
    bool cullBackFaces = false;
    // The first closedIndexCount indices are closed surfaces (a creature's body) that wind as above:
    // the backend draws them one-sided and only the rest (fins, tentacles) from both sides. On a
    // software rasteriser every triangle set up costs, and half of a body faces away.
    uint32_t closedIndexCount = 0;
    // The same mesh with fewer triangles (null when there is none), which the renderer draws instead
    // when the mesh covers only a small part of the view. For a mesh split into patches the coarse
    // one is split on the same grid, patch for patch, and chosen per patch.
    std::shared_ptr<const Mesh> coarse;

    // Unique for the life of the process: what a backend caches uploads by.
    uint64_t id() const { return id_; }
    size_t triangleCount() const { return indices.size() / 3; }
    // Found on first use and kept: a mesh's vertices do not change once it is shared.
    Bounds bounds() const;

private:
    uint64_t id_;
    mutable Bounds bounds_;
    mutable bool boundsKnown_ = false;
};

using MeshPtr = std::shared_ptr<const Mesh>;

// Assembles meshes from parts: each part is added under a transform and a colour.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = "Mesh") { mesh_.name = std::move(name); }

    // Adds `part` moved by `transform`, its vertex colours multiplied by `tint`.
    void Append(const Mesh& part, const glm::mat4& transform = glm::mat4(1.0f),
                glm::vec4 tint = glm::vec4(1.0f));
    uint32_t AddVertex(const Vertex& v);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Stitches a grid of (rows + 1) × (cols + 1) vertices, row by row from `first`, into two
    // triangles per cell.
    void AddGridTriangles(uint32_t first, int rows, int cols);
    // A flat two-sided-looking triangle with its own face normal.
    void AddFlatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color);
    // Everything added so far is closed and winds outward (see Mesh::closedIndexCount).
    void EndClosedPart() { mesh_.closedIndexCount = static_cast<uint32_t>(mesh_.indices.size()); }
    Mesh& mesh() { return mesh_; }
    // The mesh, without faces that have two corners on one point.
    MeshPtr Finish();

private:
    Mesh mesh_;
};

}  // namespace engine
