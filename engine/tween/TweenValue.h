#pragma once
// How a tween moves one kind of value from start to end: the typed half of a
// tween, behind detail::TweenCore. Numbers and vectors go in a straight line,
// integers round to the nearest step, rotations take the shortest way.

#include <cmath>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"

namespace engine::detail {

template <typename T>
struct TweenLerp {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
};

template <>
struct TweenLerp<double> {
    static double Lerp(double a, double b, float t) { return a + (b - a) * static_cast<double>(t); }
};

template <>
struct TweenLerp<int> {
    static int Lerp(int a, int b, float t) {
        double v = a + (static_cast<double>(b) - a) * static_cast<double>(t);
        return static_cast<int>(std::lround(v));
    }
};

template <>
struct TweenLerp<glm::quat> {
    // glm's slerp flips to the nearer hemisphere, so a turn never goes the long way round.
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
        return glm::normalize(glm::slerp(a, b, t));
    }
};

template <typename T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, const T& end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    void Capture() override {
        if (getter_) {
            start_ = getter_();
        }
    }
    void Apply(float eased) override {
        if (!setter_) {
            return;
        }
        if (eased == 1.0f) {
            setter_(end_);  // exactly, whatever the arithmetic of the lerp
        } else if (eased == 0.0f) {
            setter_(start_);
        } else {
            setter_(TweenLerp<T>::Lerp(start_, end_, eased));
        }
    }
    void ReleaseAccessors() override {
        getter_ = nullptr;
        setter_ = nullptr;
    }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T start_{};
    T end_;
};

}  // namespace engine::detail
