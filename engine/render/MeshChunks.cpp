/*
 * Sorts a mesh's triangles into grid cells and writes them out cell by cell, so that each chunk is
 * one contiguous run of the new index list. The indices still refer to the mesh's own vertices,
 * which are neither moved nor copied. Empty cells yield no chunk, so a chunk's position in the
 * result is not its cell number.
 */
#include "engine/render/MeshChunks.h"

#include <algorithm>

namespace engine {

std::vector<MeshChunk> SplitIntoChunks(const Mesh& mesh, std::vector<uint32_t>& indices, int gridSide,
                                       size_t minTriangles) {
    const size_t triangles = mesh.triangleCount();
    if (triangles < minTriangles || gridSide < 2) {
        return {};
    }
    // The grid lies across the two longest sides of the bounds (x and z for the seabed).
    const Bounds b = mesh.bounds();
    const glm::vec3 size = b.size();
    int axisA = 0;
    int axisB = 2;
    // Height replaces the shorter horizontal axis: a size of (2, 5, 9) is split across y and z.
    if (size.y > std::min(size.x, size.z)) {
        (size.x < size.z ? axisA : axisB) = 1;
    }
    auto cellOf = [&](const glm::vec3& p, int axis) {
        // Keeps a flat axis from dividing by zero.
        float extent = std::max(size[axis], 1e-6f);
        int c = static_cast<int>((p[axis] - b.min[axis]) / extent * static_cast<float>(gridSide));
        // A point on the far edge computes to gridSide itself and belongs in the last cell.
        return std::clamp(c, 0, gridSide - 1);
    };
    const auto cells = static_cast<size_t>(gridSide) * static_cast<size_t>(gridSide);
    std::vector<std::vector<uint32_t>> buckets(cells);
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t* tri = &mesh.indices[t * 3];
        // The centroid puts a triangle in exactly one cell, though its corners may reach into
        // others; the sphere below is therefore measured from vertices, not from the cell.
        glm::vec3 centroid = (mesh.vertices[tri[0]].position + mesh.vertices[tri[1]].position +
                              mesh.vertices[tri[2]].position) /
                             3.0f;
        size_t cell = static_cast<size_t>(cellOf(centroid, axisA)) * static_cast<size_t>(gridSide) +
                      static_cast<size_t>(cellOf(centroid, axisB));
        buckets[cell].insert(buckets[cell].end(), tri, tri + 3);
    }
    std::vector<MeshChunk> chunks;
    indices.clear();
    indices.reserve(mesh.indices.size());
    for (const std::vector<uint32_t>& bucket : buckets) {
        if (bucket.empty()) {
            continue;
        }
        glm::vec3 lo(mesh.vertices[bucket[0]].position);
        glm::vec3 hi = lo;
        for (uint32_t i : bucket) {
            lo = glm::min(lo, mesh.vertices[i].position);
            hi = glm::max(hi, mesh.vertices[i].position);
        }
        MeshChunk c;
        c.firstIndex = static_cast<uint32_t>(indices.size());
        c.indexCount = static_cast<uint32_t>(bucket.size());
        c.centre = (lo + hi) * 0.5f;
        // Half the box's diagonal reaches every corner: a 6 by 0 by 8 box gives radius 5.
        c.radius = glm::length(hi - lo) * 0.5f;
        chunks.push_back(c);
        indices.insert(indices.end(), bucket.begin(), bucket.end());
    }
    return chunks;
}

}  // namespace engine
