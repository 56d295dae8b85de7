/*
 * Keeps a current and a target size, and writes the current one to the layout element as it closes
 * in on the target. UpdateSize moves just the target and leaves the easing to Update;
 * SetPreferredSize moves both and applies at once.
 */
#include "src/ui/LayoutElementTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutElement.h"

namespace reef {

namespace {
constexpr float kSnap = 0.01f;
}

void LayoutElementTween::Awake() {
    auto* element = gameObject()->GetComponent<engine::LayoutElement>();
    if (element == nullptr) {
        engine::log::Warning("LayoutElementTween on {}: no layout element to size", path());
        return;
    }
    // Both start at the element's own size, so Update idles until a new target comes.
    current_ = target_ = {element->preferredWidth, element->preferredHeight};
}

void LayoutElementTween::Update() {
    if (current_ == target_) {
        return;
    }
    // At speed 4 a 0.02 s frame covers 0.08 of the gap: 100 units become 92. The clamp stops a
    // long frame from overshooting.
    const float share = std::clamp(static_cast<float>(time().deltaTime) * speed, 0.0f, 1.0f);
    current_ += (target_ - current_) * share;
    // Both axes must be close before either snaps.
    if (std::abs(current_.x - target_.x) < kSnap && std::abs(current_.y - target_.y) < kSnap) {
        current_ = target_;
    }
    Apply();
}

void LayoutElementTween::UpdateSize(glm::vec2 size, float newSpeed) {
    target_ = size;
    speed = newSpeed;
}

void LayoutElementTween::SetPreferredSize(glm::vec2 size) {
    current_ = target_ = size;
    Apply();
}

void LayoutElementTween::Apply() {
    if (auto* element = gameObject()->GetComponent<engine::LayoutElement>()) {
        element->preferredWidth = current_.x;
        element->preferredHeight = current_.y;
    }
}

}  // namespace reef
