#pragma once
// Large meshes (the seabed) split into patches with their own bounding spheres,
// so a renderer can skip the parts of them that are outside the view.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// A run of a reordered index list: triangles that lie close together.
struct MeshChunk {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    glm::vec3 centre{0.0f};  // bounding sphere of its vertices, mesh space
    float radius = 0;
};

// Meshes with fewer triangles are drawn whole: testing their parts costs more than it saves.
inline constexpr size_t kChunkMinTriangles = 4096;
// Patches a side. Ten puts patch edges on cell lines of both the seabed (100 cells) and its coarse
// version (50), so the two split into matching patches.
inline constexpr int kChunkGridSide = 10;

// Sorts the triangles of `mesh` into a grid of patches over its widest two axes and writes the
// reordered indices to `indices`. Empty (and `indices` left alone) when the mesh is small.
std::vector<MeshChunk> SplitIntoChunks(const Mesh& mesh, std::vector<uint32_t>& indices,
                                       int gridSide = kChunkGridSide,
                                       size_t minTriangles = kChunkMinTriangles);

}  // namespace engine
