/*
 * Answers ray, overlap and bounds queries for one world-space shape at a time. IntersectRay
 * normalizes the direction, picks the test for the shape's kind and writes its results only on a
 * hit within range. Each ray test first rejects an origin strictly inside the shape, then looks
 * for the entry point and its outward normal. Capsules are treated as all points within `radius`
 * of a segment, so the closest-point helper serves their ray and overlap tests alike.
 */
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// The tests run in double: a ray of 1000 units in float loses the centimetres
// that decide whether a fin is hit.
using dvec3 = glm::dvec3;

// Rounding in the float inputs must not turn an exact touch into a miss.
double TouchTolerance(double scale) {
    // Absolute up to a scale of 1 and proportional above it: 1e-5 for small shapes, 1e-3 at a
    // scale of 100, since float rounding grows with size.
    return 1e-5 * std::max(1.0, scale);
}

dvec3 LocalAxis(int axis) {
    dvec3 a(0.0);
    // Clamping keeps a bad axis number from indexing outside the vector; 5 is taken as z.
    a[std::clamp(axis, 0, 2)] = 1.0;
    return a;
}

dvec3 ClosestOnSegment(const dvec3& p, const dvec3& a, const dvec3& b) {
    dvec3 ab = b - a;
    double len2 = glm::dot(ab, ab);
    // t is the projection of p as a fraction of the segment, held to its ends. From (0,0,0) to
    // (4,0,0), the point (6,1,0) gives 24/16 = 1.5, clamped to 1, the end b. A segment of no
    // length yields a.
    double t = len2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return a + ab * t;
}

// Entry of a ray (unit direction) into a ball, for an origin outside it.
bool RayBall(const dvec3& o, const dvec3& d, const dvec3& c, double r, double& t) {
    dvec3 oc = o - c;
    double along = -glm::dot(oc, d);
    // Distance from the centre to the line, measured at the closest approach: stays precise far away.
    dvec3 perpendicular = oc + d * along;
    double h = r * r - glm::dot(perpendicular, perpendicular);
    if (h < 0.0) {
        return false;
    }
    // Step back from the closest approach by half the chord. From 5 units before the centre of a
    // ball of radius 1, aimed at it, along is 5, h is 1 and t is 4. A negative t means the ball
    // lies behind the origin.
    t = along - std::sqrt(h);
    return t >= 0.0;
}

bool RaySphere(const WorldShape& s, const dvec3& o, const dvec3& d, double& t, dvec3& n) {
    dvec3 c(s.center);
    double r = s.radius;
    // A line has no thickness: a ball of radius 0 is never struck.
    if (!(r > 0.0) || glm::dot(o - c, o - c) < r * r) {
        return false;
    }
    if (!RayBall(o, d, c, r, t)) {
        return false;
    }
    dvec3 p = o + d * t;
    n = (p - c) / r;
    return true;
}

// Slab test in the box's own axes: the ray is inside the box where its intervals between the three
// pairs of faces overlap.
bool RayBox(const WorldShape& s, const dvec3& o, const dvec3& d, double& t, dvec3& n) {
    glm::dquat q(s.rotation);
    // For a unit quaternion the conjugate is the inverse, so `rotation` must be normalized.
    glm::dquat inv = glm::conjugate(q);
    dvec3 lo = inv * (o - dvec3(s.center));
    dvec3 ld = inv * d;
    dvec3 h(s.halfExtents);
    if (std::abs(lo.x) < h.x && std::abs(lo.y) < h.y && std::abs(lo.z) < h.z) {
        return false;
    }
    double tNear = -std::numeric_limits<double>::infinity();
    double tFar = std::numeric_limits<double>::infinity();
    int nearAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, else the axis sets no limit. This also avoids dividing by almost zero.
        if (std::abs(ld[i]) < 1e-15) {
            if (std::abs(lo[i]) > h[i]) {
                return false;
            }
            continue;
        }
        double t1 = (-h[i] - lo[i]) / ld[i];
        double t2 = (h[i] - lo[i]) / ld[i];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        // The latest entry is where the ray gets inside all three slabs, and its axis names the
        // face struck. With half extents of 1, a ray from (-3, 0.5, 0) along +x enters the x slab
        // at 2 and leaves at 4, so t is 2 and the normal is -x.
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) {
            return false;
        }
    }
    if (nearAxis < 0 || tFar < 0.0 || tNear < 0.0) {
        return false;
    }
    t = tNear;
    dvec3 ln(0.0);
    // The face entered looks against the ray on this axis, hence the opposite sign.
    ln[nearAxis] = ld[nearAxis] > 0.0 ? -1.0 : 1.0;
    n = q * ln;
    return true;
}

bool RayCapsule(const WorldShape& s, const dvec3& o, const dvec3& d, double& t, dvec3& n) {
    dvec3 a(s.SegmentStart());
    dvec3 b(s.SegmentEnd());
    double r = s.radius;
    dvec3 closest = ClosestOnSegment(o, a, b);
    if (!(r > 0.0) || glm::dot(o - closest, o - closest) < r * r) {
        return false;
    }
    // The capsule is the union of its side cylinder and its two end balls: the
    // first entry into the union is the first entry into any of them.
    double best = std::numeric_limits<double>::infinity();
    dvec3 ba = b - a;
    double baba = glm::dot(ba, ba);
    if (baba > 0.0) {
        dvec3 axis = ba / std::sqrt(baba);
        dvec3 oa = o - a;
        // Removing the parts along the axis leaves a ray against a circle in the plane across the
        // capsule. dPerp is shorter than 1 for a slanted ray, so the terms below are divided by
        // its squared length, qa.
        dvec3 dPerp = d - axis * glm::dot(d, axis);
        dvec3 oPerp = oa - axis * glm::dot(oa, axis);
        double qa = glm::dot(dPerp, dPerp);
        // A ray along the axis can enter only through the end balls.
        if (qa > 1e-15) {
            double along = -glm::dot(oPerp, dPerp) / qa;
            dvec3 atClosest = oPerp + dPerp * along;
            double h = (r * r - glm::dot(atClosest, atClosest)) / qa;
            if (h >= 0.0) {
                double side = along - std::sqrt(h);
                double y = glm::dot(oa + d * side, axis);
                // The cylinder formula is for an endless one; y is the height above a, and a hit
                // counts only between the two cap centres. Comparing squares avoids a root.
                if (side >= 0.0 && y >= 0.0 && y * y <= baba) {
                    best = side;
                }
            }
        }
    }
    double ballT = 0.0;
    if (RayBall(o, d, a, r, ballT)) {
        best = std::min(best, ballT);
    }
    if (RayBall(o, d, b, r, ballT)) {
        best = std::min(best, ballT);
    }
    if (!std::isfinite(best)) {
        return false;
    }
    t = best;
    dvec3 p = o + d * t;
    // The nearest segment point gives the right normal for both the side and the caps.
    dvec3 out = p - ClosestOnSegment(p, a, b);
    double len = glm::length(out);
    n = len > 0.0 ? out / len : -d;
    return true;
}

}  // namespace

glm::vec3 WorldShape::SegmentStart() const {
    return center - rotation * (glm::vec3(LocalAxis(axis)) * halfSegment);
}

glm::vec3 WorldShape::SegmentEnd() const {
    return center + rotation * (glm::vec3(LocalAxis(axis)) * halfSegment);
}

Aabb ComputeAabb(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Sphere:
            return {shape.center - glm::vec3(shape.radius), shape.center + glm::vec3(shape.radius)};
        case ShapeKind::Box: {
            glm::mat3 m = glm::mat3_cast(shape.rotation);
            glm::vec3 extent(0.0f);
            for (int col = 0; col < 3; ++col) {
                // Each column of m is a box axis in world space, and its absolute parts say how
                // far that axis reaches along x, y and z. Half extents (2, 1, 1) turned 90 degrees
                // about z become (1, 2, 1).
                extent += glm::abs(m[col]) * shape.halfExtents[col];
            }
            return {shape.center - extent, shape.center + extent};
        }
        case ShapeKind::Capsule: {
            glm::vec3 a = shape.SegmentStart();
            glm::vec3 b = shape.SegmentEnd();
            return {glm::min(a, b) - glm::vec3(shape.radius), glm::max(a, b) + glm::vec3(shape.radius)};
        }
    }
    return {};
}

bool IntersectRay(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, float& distance, glm::vec3& normal) {
    dvec3 o(origin);
    dvec3 d = glm::normalize(dvec3(direction));
    double t = 0.0;
    dvec3 n(0.0);
    bool hit = false;
    switch (shape.kind) {
        case ShapeKind::Sphere:
            hit = RaySphere(shape, o, d, t, n);
            break;
        case ShapeKind::Box:
            hit = RayBox(shape, o, d, t, n);
            break;
        case ShapeKind::Capsule:
            hit = RayCapsule(shape, o, d, t, n);
            break;
    }
    // The range limit is inclusive, and a miss leaves `distance` and `normal` as the caller had
    // them.
    if (!hit || t > static_cast<double>(maxDistance)) {
        return false;
    }
    distance = static_cast<float>(t);
    normal = glm::vec3(n);
    return true;
}

bool OverlapsSphere(const WorldShape& shape, const glm::vec3& center, float radius) {
    dvec3 c(center);
    double r = radius;
    switch (shape.kind) {
        case ShapeKind::Sphere: {
            double reach = r + shape.radius;
            return glm::length(c - dvec3(shape.center)) <= reach + TouchTolerance(reach);
        }
        case ShapeKind::Box: {
            glm::dquat inv = glm::conjugate(glm::dquat(shape.rotation));
            dvec3 local = inv * (c - dvec3(shape.center));
            dvec3 h(shape.halfExtents);
            // Clamping gives the box point nearest to the ball's centre, or the centre itself when
            // it is inside, so the distance is then 0 and the overlap is certain.
            dvec3 nearest = glm::clamp(local, -h, h);
            return glm::length(local - nearest) <= r + TouchTolerance(r + glm::length(h));
        }
        case ShapeKind::Capsule: {
            double reach = r + shape.radius;
            dvec3 nearest = ClosestOnSegment(c, dvec3(shape.SegmentStart()), dvec3(shape.SegmentEnd()));
            return glm::length(c - nearest) <= reach + TouchTolerance(reach + shape.halfSegment);
        }
    }
    return false;
}

}  // namespace engine
