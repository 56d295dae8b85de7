#pragma once
// Start values of a particle: a constant, or a value drawn per particle from a
// range between two ends. Documents write a number (or colour) for a constant
// and a two-element array [a, b] for a range.

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "engine/core/Registry.h"

namespace engine {

struct MinMaxFloat {
    float min = 0;
    float max = 0;

    MinMaxFloat() = default;
    MinMaxFloat(float constant) : min(constant), max(constant) {}
    MinMaxFloat(float a, float b) : min(a), max(b) {}

    bool isConstant() const { return min == max; }
    float Evaluate(Random& random) const { return isConstant() ? min : random.Range(min, max); }
    bool operator==(const MinMaxFloat&) const = default;
};

struct MinMaxColor {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};

    MinMaxColor() = default;
    MinMaxColor(const glm::vec4& constant) : min(constant), max(constant) {}
    MinMaxColor(const glm::vec4& a, const glm::vec4& b) : min(a), max(b) {}

    bool isConstant() const { return min == max; }
    // One draw blends the two colours, so a range of red and blue never gives green.
    glm::vec4 Evaluate(Random& random) const {
        return isConstant() ? min : glm::mix(min, max, random.value());
    }
    bool operator==(const MinMaxColor&) const = default;
};

template <>
struct FieldIO<MinMaxFloat> {
    static bool Read(MinMaxFloat& out, const Json& v, ReadContext&) {
        if (v.is_number()) {
            out = MinMaxFloat(v.get<float>());
            return true;
        }
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
            out = MinMaxFloat(v[0].get<float>(), v[1].get<float>());
            return true;
        }
        return false;
    }
    static Json Write(const MinMaxFloat& v, WriteContext&) {
        if (v.isConstant()) {
            return v.min;
        }
        return Json::array({v.min, v.max});
    }
};

template <>
struct FieldIO<MinMaxColor> {
    static bool Read(MinMaxColor& out, const Json& v, ReadContext&) {
        glm::vec4 a{1.0f};
        // A colour array [r, g, b(, a)] of numbers is a constant; [colour, colour] a range.
        if (v.is_array() && v.size() == 2 && !v[0].is_number()) {
            glm::vec4 b{1.0f};
            if (!ParseColor(v[0], a) || !ParseColor(v[1], b)) {
                return false;
            }
            out = MinMaxColor(a, b);
            return true;
        }
        if (!ParseColor(v, a)) {
            return false;
        }
        out = MinMaxColor(a);
        return true;
    }
    static Json Write(const MinMaxColor& v, WriteContext&) {
        auto colour = [](const glm::vec4& c) { return Json::array({c.r, c.g, c.b, c.a}); };
        if (v.isConstant()) {
            return colour(v.min);
        }
        return Json::array({colour(v.min), colour(v.max)});
    }
};

}  // namespace engine
