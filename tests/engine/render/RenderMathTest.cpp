/*
 * Checks the camera maths against hand-worked numbers: view and projection matrices, layer masks,
 * pixel viewports, sphere culling and the share of a view a sphere covers. Matrices are combined
 * as projection times view, so a point moves into camera space first; Project then brings it to
 * normalised device coordinates, where the view spans -1 to 1 on each axis. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderMath.h"

namespace engine {
namespace {

// With a left-handed perspective w is the depth ahead of the camera, so a point in the camera's
// own plane would divide by zero.
glm::vec3 Project(const glm::mat4& viewProj, glm::vec3 p) {
    glm::vec4 c = viewProj * glm::vec4(p, 1.0f);
    return glm::vec3(c) / c.w;
}

TEST(RenderMath, LeftHandedViewKeepsRightOnTheRightAndDepthGrowsForward) {
    glm::mat4 vp = PerspectiveLH(60, 16.0f / 9.0f, 0.5f, 100) * ViewLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    EXPECT_NEAR(Project(vp, {0, 0, 10}).x, 0, 1e-5);
    EXPECT_GT(Project(vp, {1, 0, 10}).x, 0) << "+x is to the right when looking along +z";
    EXPECT_GT(Project(vp, {0, 1, 10}).y, 0) << "+y is up";
    EXPECT_NEAR(Project(vp, {0, 0, 0.5f}).z, -1, 1e-4) << "near plane maps to -1";
    EXPECT_NEAR(Project(vp, {0, 0, 100}).z, 1, 1e-4) << "far plane maps to +1";
    // Depth is not linear: 5 lands near 0.81 and 50 already near 0.99, so only the order is
    // compared.
    EXPECT_LT(Project(vp, {0, 0, 5}).z, Project(vp, {0, 0, 50}).z);
    // The top edge of a 60 degree view at distance 10 is at y = 10 tan 30.
    EXPECT_NEAR(Project(vp, {0, 10 * std::tan(glm::radians(30.0f)), 10}).y, 1, 1e-4);
}

TEST(RenderMath, ViewFollowsTheCameraPlacement) {
    // A camera at (5, 0, 0) looking along -x sees the origin straight ahead and +z on its right.
    glm::mat4 vp = PerspectiveLH(60, 1, 0.1f, 100) * ViewLH({5, 0, 0}, {-1, 0, 0}, {0, 1, 0});
    EXPECT_NEAR(Project(vp, {0, 0, 0}).x, 0, 1e-5);
    // In a left-handed frame right is up cross forward: (0, 1, 0) x (-1, 0, 0) = (0, 0, 1).
    EXPECT_GT(Project(vp, {0, 0, 1}).x, 0);
}

TEST(RenderMath, DegenerateProjectionInputsStayFinite) {
    // The first set would divide by zero through the aspect and through far minus near; the second
    // has an angle past 180 degrees, a negative aspect and far below near.
    for (auto [fov, aspect, nearP, farP] :
         {std::tuple{0.0f, 0.0f, 0.0f, 0.0f}, {200.0f, -1.0f, -1.0f, -5.0f}}) {
        glm::mat4 m = PerspectiveLH(fov, aspect, nearP, farP);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                EXPECT_TRUE(std::isfinite(m[c][r])) << fov << " " << aspect << " " << nearP << " " << farP;
            }
        }
    }
}

TEST(RenderMath, LayerMask) {
    struct Case {
        int layer;
        uint32_t mask;
        bool seen;
    } cases[] = {
        {0, 0xffffffffU, true}, {31, 0xffffffffU, true},  {5, 1U << 5, true},       {5, ~(1U << 5), false},
        {0, 0, false},          {32, 0xffffffffU, false}, {-1, 0xffffffffU, false},
    };
    for (const Case& c : cases) {
        // Layers 32 and -1 must be refused before any shift, since shifting a 32-bit value by them
        // is undefined in C++.
        EXPECT_EQ(LayerInMask(c.layer, c.mask), c.seen)
            << "layer " << c.layer << " mask " << std::hex << c.mask;
    }
}

TEST(RenderMath, ViewportPixels) {
    struct Case {
        glm::vec4 rect;
        glm::ivec4 pixels;
    } cases[] = {
        {{0, 0, 1, 1}, {0, 0, 1280, 720}},
        {{0.5f, 0, 0.5f, 1}, {640, 0, 640, 720}},
        {{0.25f, 0.25f, 0.5f, 0.5f}, {320, 180, 640, 360}},
        {{0.8f, 0.8f, 0.5f, 0.5f}, {1024, 576, 256, 144}},  // clamped to the target
        {{-1, -1, 0.5f, 0.5f}, {0, 0, 0, 0}},               // wholly outside
    };
    for (const Case& c : cases) {
        // For the clamped case the corner is 0.8 * 1280 = 1024 and 0.8 * 720 = 576, leaving 256 by
        // 144 of the 640 by 360 asked for.
        EXPECT_EQ(ViewportPixels(c.rect, 1280, 720), c.pixels)
            << c.rect.x << "," << c.rect.y << "," << c.rect.z << "," << c.rect.w;
    }
}

TEST(RenderMath, SphereFrustumCulling) {
    glm::mat4 vp = PerspectiveLH(60, 1, 0.5f, 100) * ViewLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    struct Case {
        glm::vec3 centre;
        float radius;
        bool inside;
    } cases[] = {
        {{0, 0, 10}, 1, true},    {{0, 0, -10}, 1, false},    // behind the camera
        {{0, 0, 200}, 1, false},  {{0, 0, 100.5f}, 1, true},  // beyond / straddling the far plane
        {{50, 0, 10}, 1, false},  {{6.3f, 0, 10}, 1, true},   // off to the side / touching the edge
        {{0, 0, -0.2f}, 1, true},                             // around the camera
    };
    for (const Case& c : cases) {
        // At depth 10 the half width is 10 tan 30 = 5.77. A centre at x = 6.3 is outside, but only
        // about 0.46 from the side plane, so radius 1 still reaches in.
        EXPECT_EQ(SphereInFrustum(vp, c.centre, c.radius), c.inside)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
    }
}

TEST(RenderMath, WorldSphereGrowsWithTheLargestScale) {
    glm::mat4 m = glm::mat4(1.0f);
    m[0] *= 3.0f;  // x scaled by 3
    m[3] = glm::vec4(10, 0, 0, 1);
    glm::vec3 c;
    float r = 0;
    WorldSphere(m, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, c, r);
    EXPECT_NEAR(c.x, 10, 1e-5);
    // Half the diagonal of a unit cube is sqrt(3) / 2 = 0.866; times the largest scale, 3, it
    // gives 2.598.
    EXPECT_NEAR(r, 3 * std::sqrt(3.0f) / 2, 1e-4);
}

// The share of the view a sphere covers decides when its coarse mesh is drawn.
TEST(RenderMath, ScreenShareFallsWithDistanceAndIgnoresItForOrthographicViews) {
    const glm::mat4 view = ViewLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    const glm::mat4 perspective = PerspectiveLH(60.0f, 16.0f / 9.0f, 0.1f, 500.0f);
    const float cot30 = 1.0f / std::tan(glm::radians(30.0f));
    EXPECT_NEAR(ScreenShare(view, perspective, {0, 0, 10}, 1.0f), cot30 / 10.0f, 1e-4f);
    EXPECT_NEAR(ScreenShare(view, perspective, {0, 0, 20}, 1.0f), cot30 / 20.0f, 1e-4f)
        << "half as far: twice";
    // The true distance here is sqrt(134) = 11.6, which would give 0.150 instead of the 0.173 that
    // depth 10 gives.
    EXPECT_NEAR(ScreenShare(view, perspective, {5, 3, 10}, 1.0f), cot30 / 10.0f, 1e-4f)
        << "depth, not distance";
    EXPECT_EQ(ScreenShare(view, perspective, {0, 0, 0.5f}, 1.0f), 2.0f) << "the camera inside it";
    EXPECT_EQ(ScreenShare(view, perspective, {0, 0, -10}, 1.0f), 2.0f) << "behind: never coarsened";
    const glm::mat4 ortho = glm::orthoLH_NO(-8.0f, 8.0f, -4.5f, 4.5f, 0.1f, 100.0f);
    // The view is 4.5 high from its centre, so radius 1 covers 0.222 at either depth.
    EXPECT_NEAR(ScreenShare(view, ortho, {0, 0, 10}, 1.0f), 1.0f / 4.5f, 1e-4f);
    EXPECT_NEAR(ScreenShare(view, ortho, {0, 0, 90}, 1.0f), 1.0f / 4.5f, 1e-4f);
}

}  // namespace
}  // namespace engine
