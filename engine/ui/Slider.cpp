/*
 * Keeps a value within two bounds and mirrors it in the anchors of the fill and handle rects.
 * Pointer input goes through FollowPointer, which turns a screen position into a fraction, and
 * then through SetNormalizedValue into Set. Set is where the value is limited, rounded, shown and
 * announced, so changes from code and from dragging obey the same rules.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The bounds and value are bound as raw fields, past Set; OnEnable brings the value into range
// afterwards.
void Slider::Reflect(TypeBuilder<Slider>& t) {
    ReflectSelectable(t);
    t.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("value", &Slider::value_);
}

// A new bound can push the value along, which notifies listeners; even an unchanged value sits at
// a new fraction.
void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

// Also works with the bounds swapped: min 10, max 0 and value 4 give -6 / -10 = 0.6. Equal bounds
// would divide by zero.
float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) {
        return 0;
    }
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
    // std::clamp would let NaN through, and NaN never equals value_, so each call would notify.
    if (std::isnan(v)) {
        v = minValue_;
    }
    float lo = std::min(minValue_, maxValue_);
    float hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
    }
    // Dragging within one whole-number step ends here, so listeners hear of real changes only.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    // At 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed.
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 mn(0.0f);
        glm::vec2 mx(1.0f);
        if (reverse) {
            mn[axis] = 1.0f - t;
        } else {
            mx[axis] = t;
        }
        fill->SetAnchorMin(mn);
        fill->SetAnchorMax(mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 mn(0.0f);
        glm::vec2 mx(1.0f);
        float p = reverse ? 1.0f - t : t;
        // Both anchors meet on the sliding axis, so the handle keeps its own length there and
        // stretches across the other axis.
        mn[axis] = mx[axis] = p;
        handle->SetAnchorMin(mn);
        handle->SetAnchorMax(mx);
    }
}

void Slider::FollowPointer(glm::vec2 screen) {
    // The handle slides in its parent's rect (the slide area); without one, in the slider's.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) {
        area = h->parentRect();
    } else if (RectTransform* f = fillRect.get()) {
        area = f->parentRect();
    }
    if (area == nullptr) {
        area = dynamic_cast<RectTransform*>(transform());
    }
    if (area == nullptr) {
        return;
    }
    UiRect r = area->rect();
    glm::vec2 local = area->ScreenToLocal(screen);
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    float span = axis == 0 ? r.width : r.height;
    if (span <= 0) {
        return;
    }
    // Local units have the pivot at zero, hence the subtraction: in a 200 wide area with a centred
    // pivot, -50 is (-50 + 100) / 200 = 0.25.
    float t = std::clamp((local[axis] - r.min()[axis]) / span, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    // The base runs first, to record the press and select the slider before the value jumps to the
    // pointer.
    Selectable::OnPointerDown(data);
    if (IsInteractable()) {
        FollowPointer(data.position);
    }
}

void Slider::OnBeginDrag(PointerEventData& data) {
    if (IsInteractable()) {
        FollowPointer(data.position);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    // Asked on each event, so a slider locked in mid-drag stops following.
    if (IsInteractable()) {
        FollowPointer(data.position);
    }
}

}  // namespace engine
