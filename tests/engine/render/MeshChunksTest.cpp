/*
 * Splits generated meshes into patches and checks that the reordered index list still describes
 * the same mesh. The large seabed must give gapless index ranges, each inside its bounding sphere,
 * while small meshes must give no patches at all.
 */
#include "engine/render/MeshChunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/render/MeshFactory.h"

namespace engine {
namespace {

using Triangle = std::array<uint32_t, 3>;

// Corner order is kept, so winding survives the copy. `count` must be a multiple of 3 and the
// range must lie inside `indices`, as nothing here checks it.
std::vector<Triangle> Triangles(const std::vector<uint32_t>& indices, size_t first, size_t count) {
    std::vector<Triangle> out;
    for (size_t i = first; i < first + count; i += 3)
        out.push_back({indices[i], indices[i + 1], indices[i + 2]});
    return out;
}

// Patches of the seabed: every triangle drawn exactly once, each patch inside its sphere.
TEST(MeshChunks, ASplitMeshKeepsEveryTriangleOnceInsideItsPatch) {
    MeshPtr seabed = meshes::Seabed(7, 160.0f, 100);
    std::vector<uint32_t> reordered;
    std::vector<MeshChunk> chunks = SplitIntoChunks(*seabed, reordered);
    ASSERT_EQ(chunks.size(), 100U) << "a 10 x 10 grid over the sand";
    ASSERT_EQ(reordered.size(), seabed->indices.size());
    uint32_t next = 0;
    for (const MeshChunk& c : chunks) {
        EXPECT_EQ(c.firstIndex, next) << "patches follow each other without gaps";
        EXPECT_EQ(c.indexCount % 3, 0U);
        next += c.indexCount;
        // 160 units over 10 patches is 16 a side, so half a patch's diagonal is about 11.3 before
        // height is added.
        EXPECT_LT(c.radius, 20.0f) << "a patch is about 20 units across, not the whole seabed";
        for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
            ASSERT_LE(glm::length(seabed->vertices[reordered[k]].position - c.centre), c.radius + 1e-3f);
        }
    }
    // The same triangles with the same winding, only in another order.
    std::vector<Triangle> before = Triangles(seabed->indices, 0, seabed->indices.size());
    std::vector<Triangle> after = Triangles(reordered, 0, reordered.size());
    // Sorting reorders whole triangles, not the corners within one, so a flipped face would still
    // differ.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST(MeshChunks, SmallMeshesAreDrawnWhole) {
    // Sentinel values show that an unsplit mesh leaves the output list alone.
    std::vector<uint32_t> untouched{1, 2, 3};
    EXPECT_TRUE(SplitIntoChunks(*meshes::Cube(), untouched).empty());
    EXPECT_TRUE(SplitIntoChunks(*meshes::Fish({}), untouched).empty());
    EXPECT_EQ(untouched, (std::vector<uint32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace engine
