#pragma once
// Shape helpers shared by the mesh generators (not part of the public API):
// bodies of revolution, tubes along a path, smooth normals.

#include <functional>

#include "engine/render/Mesh.h"

namespace engine::meshes::detail {

constexpr float kPi = 3.14159265358979f;

// How finely the generators tessellate, 1 for the full mesh. A mesh's coarse version (drawn when it
// covers few pixels) is the same generator run under a lower detail, so both keep one shape and
// palette. Per thread: the mesh library builds both versions under its lock.
float DetailScale();
class ScopedDetail {
public:
    explicit ScopedDetail(float scale);
    ~ScopedDetail();
    ScopedDetail(const ScopedDetail&) = delete;
    ScopedDetail& operator=(const ScopedDetail&) = delete;

private:
    float previous_;
};
// `full` sides, rings or cells at the current detail, never fewer than `minimum` (nor more than `full`).
int Detailed(int full, int minimum);

// A body around the z axis from z0 (t = 0) to z1 (t = 1); `radius(t)` is the
// profile, the cross-section an ellipse of half-width radius*width and
// half-height radius*height. `color(t, angle)` paints it (angle 0 is +x, pi/2 is up).
Mesh Revolve(const std::function<float(float)>& radius, float z0, float z1, float width, float height,
             int segments, int rings, const std::function<glm::vec4(float, float)>& color);

// Whether a tube's far end is left open or closed with a flat disc facing along the path.
enum class TubeEnd { Open, Capped };

// A tube of the given radius through `path` points (round, `segments` sides). At a lower detail it
// has fewer sides and skips path points, keeping both ends.
Mesh Tube(const std::vector<glm::vec3>& path, const std::function<float(float)>& radius, int segments,
          glm::vec4 color, TubeEnd end = TubeEnd::Open);

// Recomputes smooth normals from the faces.
void SmoothNormals(Mesh& mesh);

// A thin double-faced fin: a fan from `root` over `outline` points.
void AddFin(MeshBuilder& b, glm::vec3 root, const std::vector<glm::vec3>& outline, glm::vec4 color);

// A white eye of radius `size` with a dark pupil looking sideways, at `at` and
// mirrored across x, on both sides of the head.
void AddEyes(MeshBuilder& b, glm::vec3 at, float size);

// `a` to `b` by t, clamped to [0, 1].
glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t);

// Small deterministic hash noise in [0, 1).
float Hash(uint32_t x);
float Noise2(float x, float y, uint32_t seed);  // smooth value noise, [0, 1)

}  // namespace engine::meshes::detail
