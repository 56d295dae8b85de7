#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/MeshChunks.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshShapes.h"

namespace engine {
namespace {

// Every index points at a vertex, every value is finite, normals are unit length.
void ExpectWellFormed(const Mesh& m, const std::string& what) {
    ASSERT_FALSE(m.vertices.empty()) << what;
    ASSERT_FALSE(m.indices.empty()) << what;
    EXPECT_EQ(m.indices.size() % 3, 0U) << what;
    for (uint32_t i : m.indices) {
        ASSERT_LT(i, m.vertices.size()) << what;
    }
    for (const Vertex& v : m.vertices) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(std::isfinite(v.position[k]) && std::isfinite(v.normal[k])) << what;
        }
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << what;
        ASSERT_GE(v.color.a, 0.0f) << what;
        ASSERT_LE(v.color.a, 1.0f) << what;
    }
}

TEST(Meshes, PrimitiveCountsAndBounds) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        size_t vertices;
        size_t triangles;
        glm::vec3 size;
    } cases[] = {
        {"Cube", meshes::Cube(), 24, 12, {1, 1, 1}},
        // The rings at the poles close in one triangle per side, not two.
        {"Sphere", meshes::Sphere(24, 16), 25 * 17, 24 * 16 * 2 - 2 * 24, {1, 1, 1}},
        {"Plane", meshes::Plane(10), 121, 200, {10, 0, 10}},
        {"Quad", meshes::Quad(), 4, 2, {1, 1, 0}},
        {"Cylinder", meshes::Cylinder(24), 2 * 25 + 2 * 26, 24 * 2 + 2 * 24, {1, 2, 1}},
        {"Capsule", meshes::Capsule(24, 8), 2 * 9 * 25, 17 * 24 * 2 - 2 * 24, {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectWellFormed(*c.mesh, c.name);
        EXPECT_EQ(c.mesh->vertices.size(), c.vertices);
        EXPECT_EQ(c.mesh->triangleCount(), c.triangles);
        glm::vec3 size = c.mesh->bounds().size();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(size[k], c.size[k], 1e-4f) << "axis " << k;
        }
        EXPECT_NEAR(glm::length(c.mesh->bounds().center()), 0.0f, 1e-4f) << "centred on the origin";
    }
}

// Faces with two corners on one point never show: they are left out, and the closed part of the
// mesh still ends where its last kept face does.
TEST(Meshes, FacesWithTwoCornersOnOnePointAreLeftOut) {
    MeshBuilder b("test");
    const glm::vec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const glm::vec3& p : corners)
        b.AddVertex({p, {0, 1, 0}, glm::vec4(1), {0, 0}});
    const uint32_t pole = b.AddVertex({{0, 0, 0}, {0, 1, 0}, glm::vec4(1), {1, 1}});  // on corner 0
    b.AddTriangle(0, 1, 2);
    b.AddTriangle(pole, 0, 3);  // closed part, degenerate
    b.AddTriangle(1, 2, 3);
    b.EndClosedPart();
    b.AddTriangle(3, 1, 1);  // open part, degenerate
    b.AddTriangle(0, 2, 3);
    MeshPtr m = b.Finish();
    EXPECT_EQ(m->indices, (std::vector<uint32_t>{0, 1, 2, 1, 2, 3, 0, 2, 3}));
    EXPECT_EQ(m->closedIndexCount, 6U);
}

// Every library mesh, full and coarse, comes without such faces.
TEST(Meshes, LibraryMeshesHaveNoFacesWithTwoCornersOnOnePoint) {
    for (const std::string& name : MeshLibrary::Names()) {
        MeshPtr full = MeshLibrary::Instance().Get(name);
        for (MeshPtr m : {full, full ? full->coarse : nullptr}) {
            if (!m)
                continue;
            size_t degenerate = 0;
            for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
                const glm::vec3& a = m->vertices[m->indices[i]].position;
                const glm::vec3& b = m->vertices[m->indices[i + 1]].position;
                const glm::vec3& c = m->vertices[m->indices[i + 2]].position;
                degenerate += (a == b || b == c || c == a) ? 1 : 0;
            }
            EXPECT_EQ(degenerate, 0U) << name << (m == full ? "" : " (coarse)");
        }
    }
}

TEST(Meshes, CubeFacesPointOutwards) {
    MeshPtr cube = meshes::Cube();
    for (size_t i = 0; i < cube->indices.size(); i += 3) {
        const Vertex& a = cube->vertices[cube->indices[i]];
        const Vertex& b = cube->vertices[cube->indices[i + 1]];
        const Vertex& c = cube->vertices[cube->indices[i + 2]];
        glm::vec3 faceNormal = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(glm::dot(faceNormal, a.normal), 0)
            << "triangle " << i / 3 << " winds the same way as the others";
        EXPECT_GT(glm::dot(a.position, a.normal), 0) << "normal points away from the centre";
    }
}

// The renderer skips the faces of these meshes (or of their closed part: a creature's body) that
// turn away from the camera, so every such face must wind towards its outside (the side its
// normals point to), or it vanishes when seen.
TEST(Meshes, MeshesThatCullBackFacesWindEveryFaceOutwards) {
    size_t culled = 0;
    size_t withClosedPart = 0;
    for (const std::string& name : MeshLibrary::Names()) {
        for (const char* variant : {"", "#2", "#5"}) {
            const std::string full = name + variant;
            MeshPtr full_mesh = MeshLibrary::Instance().Get(full);
            for (MeshPtr m : {full_mesh, full_mesh ? full_mesh->coarse : nullptr}) {
                if (!m || (!m->cullBackFaces && m->closedIndexCount == 0))
                    continue;
                ASSERT_LE(m->closedIndexCount, m->indices.size()) << full;
                ASSERT_EQ(m->closedIndexCount % 3, 0U) << full;
                ++(m->cullBackFaces ? culled : withClosedPart);
                const size_t end = m->cullBackFaces ? m->indices.size() : m->closedIndexCount;
                // A face wound the wrong way points against its normals. A displaced rock may fold a
                // few faces just past edge-on at a sharp ridge: seen only at a graze, allowed.
                size_t folded = 0;
                for (size_t i = 0; i < end; i += 3) {
                    const Vertex& a = m->vertices[m->indices[i]];
                    const Vertex& b = m->vertices[m->indices[i + 1]];
                    const Vertex& c = m->vertices[m->indices[i + 2]];
                    glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                    if (glm::length(face) <=
                        1e-4f * glm::length(b.position - a.position) * glm::length(c.position - a.position))
                        continue;  // a sliver at a pole or a pinched tip: nothing to see
                    const float along =
                        glm::dot(glm::normalize(face), glm::normalize(a.normal + b.normal + c.normal));
                    folded += along <= 0 ? 1 : 0;
                    ASSERT_GT(along, -0.3f) << full << (m == full_mesh ? "" : " (coarse)") << ": triangle "
                                            << i / 3 << " faces inwards and would disappear";
                }
                EXPECT_LE(folded * 100, end / 3) << full << ": more than one face in a hundred folded";
            }
        }
    }
    EXPECT_GT(culled, 0U) << "rocks and the seabed are drawn one-sided";
    EXPECT_GT(withClosedPart, 0U) << "creature bodies are drawn one-sided";
    EXPECT_FALSE(MeshLibrary::Instance().Get("Kelp")->cullBackFaces) << "leaves are seen from both sides";
    EXPECT_FALSE(MeshLibrary::Instance().Get("Fish")->cullBackFaces) << "fins are single sheets";
}

TEST(Meshes, EveryLibraryMeshIsWellFormedAndSizedForItsKind) {
    // Creatures are about one unit long, nose at +z; scenery has its own scale.
    for (const std::string& name : MeshLibrary::Names()) {
        SCOPED_TRACE(name);
        MeshPtr m = MeshLibrary::Instance().Get(name);
        ASSERT_NE(m, nullptr);
        ExpectWellFormed(*m, name);
        Bounds b = m->bounds();
        float longest = std::max({b.size().x, b.size().y, b.size().z});
        if (name == "Seabed") {
            EXPECT_NEAR(b.size().x, 160, 1e-3);
            EXPECT_NEAR(b.size().z, 160, 1e-3);
            EXPECT_LT(b.size().y, 10) << "gentle dunes, not mountains";
        } else if (name == "Plane") {
            EXPECT_NEAR(longest, 10, 1e-4);
        } else if (name == "Kelp") {
            EXPECT_GT(b.size().y, 2.5f) << "kelp stands tall";
            EXPECT_NEAR(b.min.y, 0, 0.05f) << "grows from its origin";
        } else {
            EXPECT_GT(longest, 0.3f);
            EXPECT_LT(longest, 2.5f);
        }
    }
    for (const char* creature : {"Fish", "Shark", "Eel", "Squid"}) {
        Bounds b = MeshLibrary::Instance().Get(creature)->bounds();
        EXPECT_GT(b.size().z, b.size().x) << creature << " is longer than it is wide";
    }
}

TEST(MeshLibrary, SharesByNameAndRecolours) {
    MeshLibrary& lib = MeshLibrary::Instance();
    EXPECT_EQ(lib.Get("Fish"), lib.Get("Fish"));
    const glm::vec4 red{1, 0, 0, 1};
    MeshPtr plain = lib.Get("Fish");
    MeshPtr recoloured = lib.Get("Fish", {red, red, red});
    ASSERT_NE(recoloured, nullptr);
    EXPECT_NE(plain->id(), recoloured->id());
    EXPECT_EQ(recoloured, lib.Get("Fish", {red, red, red}));
    // With one colour for back, belly and pattern, body and fins wear it; only the eyes keep theirs.
    auto redCount = [&](const Mesh& m) {
        size_t n = 0;
        for (const Vertex& v : m.vertices) {
            if (glm::length(v.color - red) < 0.02f)
                ++n;
        }
        return n;
    };
    EXPECT_GT(redCount(*recoloured), recoloured->vertices.size() * 4 / 10);
    EXPECT_EQ(redCount(*plain), 0U);
}

TEST(MeshLibrary, SeedsPickVariations) {
    MeshLibrary& lib = MeshLibrary::Instance();
    MeshPtr a = lib.Get("Rock#1");
    MeshPtr b = lib.Get("Rock#2");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->bounds().size(), b->bounds().size());
    EXPECT_EQ(meshes::Rock(5)->vertices.size(), meshes::Rock(5)->vertices.size());
    EXPECT_EQ(meshes::Rock(5)->bounds().max, meshes::Rock(5)->bounds().max)
        << "a seed always gives the same rock";
}

TEST(MeshLibrary, BadNamesAreLoggedNotFatal) {
    LogCapture capture;
    EXPECT_EQ(MeshLibrary::Instance().Get("Dragon"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error, "unknown mesh \"Dragon\""), 1);
    MeshPtr rock = MeshLibrary::Instance().Get("Rock#abc");
    EXPECT_NE(rock, nullptr) << "a bad seed falls back to seed 1";
    EXPECT_EQ(capture.Count(LogLevel::Error, "Rock#abc"), 1);
}

// A coarse version stands in for its mesh at a distance, and a far one (the coarse version's own)
// further off: same place and size, same one- or two-sidedness, a good deal fewer triangles than
// the version before. The gun and the flat primitives have none; the seabed, chosen patch by
// patch, has one.
TEST(MeshLibrary, CoarseVersionsKeepTheShapeWithFarFewerTriangles) {
    for (const std::string& name : MeshLibrary::Names()) {
        SCOPED_TRACE(name);
        MeshPtr full = MeshLibrary::Instance().Get(name);
        ASSERT_NE(full, nullptr);
        const bool expected = name != "Gun" && name != "Cube" && name != "Quad" && name != "Plane" &&
                              name.rfind("Bullet", 0) != 0;
        if (!expected) {
            EXPECT_EQ(full->coarse, nullptr);
            continue;
        }
        ASSERT_NE(full->coarse, nullptr);
        int versions = 0;
        for (const Mesh* finer = full.get(); finer->coarse != nullptr; finer = finer->coarse.get()) {
            const Mesh& coarse = *finer->coarse;
            ++versions;
            ExpectWellFormed(coarse, name + " (version " + std::to_string(versions) + ")");
            EXPECT_LE(coarse.triangleCount() * 5, finer->triangleCount() * 3);
            EXPECT_EQ(coarse.cullBackFaces, full->cullBackFaces);
            const Bounds a = full->bounds();
            const Bounds b = coarse.bounds();
            const float size = glm::length(a.size());
            EXPECT_LT(glm::length(a.center() - b.center()), 0.08f * size);
            EXPECT_LT(glm::length(a.size() - b.size()), 0.15f * size);
        }
        EXPECT_LE(versions, name == "Seabed" ? 1 : 2);
    }
}

// The seabed is drawn patch by patch, each patch from the full or the coarse mesh: both must split
// into the same patches over the same ground, or the sand would show gaps or double up.
TEST(MeshLibrary, TheCoarseSeabedSplitsIntoTheSamePatches) {
    MeshPtr seabed = MeshLibrary::Instance().Get("Seabed#7");
    ASSERT_NE(seabed->coarse, nullptr);
    std::vector<uint32_t> fineIndices;
    std::vector<uint32_t> coarseIndices;
    std::vector<MeshChunk> fine = SplitIntoChunks(*seabed, fineIndices);
    std::vector<MeshChunk> coarse = SplitIntoChunks(*seabed->coarse, coarseIndices);
    ASSERT_FALSE(fine.empty());
    ASSERT_EQ(coarse.size(), fine.size());
    auto footprint = [](const Mesh& m, const std::vector<uint32_t>& indices, const MeshChunk& c) {
        glm::vec2 lo(1e9f);
        glm::vec2 hi(-1e9f);
        for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
            glm::vec3 p = m.vertices[indices[k]].position;
            lo = glm::min(lo, glm::vec2(p.x, p.z));
            hi = glm::max(hi, glm::vec2(p.x, p.z));
        }
        return glm::vec4(lo, hi);
    };
    for (size_t k = 0; k < fine.size(); ++k) {
        SCOPED_TRACE(k);
        glm::vec4 a = footprint(*seabed, fineIndices, fine[k]);
        glm::vec4 b = footprint(*seabed->coarse, coarseIndices, coarse[k]);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(a[i], b[i], 1e-3f) << "patch edges on the same cell lines";
        }
        EXPECT_LT(coarse[k].indexCount, fine[k].indexCount);
    }
}

// The coarse versions are built under a lowered detail; what is built afterwards, and the shared
// pieces (eyes, spheres) of later meshes, are full again.
TEST(MeshLibrary, BuildingACoarseVersionLeavesLaterMeshesFull) {
    const size_t sphere = meshes::Sphere()->triangleCount();
    const size_t fish = meshes::Fish({})->triangleCount();
    {
        meshes::detail::ScopedDetail coarse(0.5f);
        EXPECT_LT(meshes::Sphere()->triangleCount(), sphere);
        {
            meshes::detail::ScopedDetail full(1.0f);
            EXPECT_EQ(meshes::Fish({})->triangleCount(), fish) << "scopes nest";
        }
        EXPECT_LT(meshes::Fish({})->triangleCount(), fish);
    }
    MeshLibrary::Instance().Get("Turtle", {glm::vec4(0.3f, 0.5f, 0.2f, 1)});
    EXPECT_EQ(meshes::Sphere()->triangleCount(), sphere);
    EXPECT_EQ(meshes::Fish({})->triangleCount(), fish);
}

}  // namespace
}  // namespace engine
