/*
 * Adds a value to the pressable base and lets pointer drags, code or loaded fields set it. The
 * public setters differ only in whether listeners are told, since both end in the private Set,
 * which also moves the fill and handle. Limits may be given in either order.
 */
#pragma once
// A value between min and max set by dragging a handle; it stretches its fill
// rect and places its handle rect to match (volume sliders).

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Both rects are optional, and an empty one is skipped. Their anchors belong to the slider,
    // which overwrites them on each update.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    // Maps 0 to minValue_ and 1 to maxValue_: 0.25 between 20 and 60 gives 30, before any
    // rounding.
    void SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * t); }

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEnable() override;

    static void Reflect(TypeBuilder<Slider>& t);

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FollowPointer(glm::vec2 screen);

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
};

template <>
struct EnumNames<Slider::Direction> {
    // The array size is fixed at four, so a new direction needs an entry and a larger size.
    static constexpr std::array<std::pair<const char*, Slider::Direction>, 4> names{{
        {"leftToRight", Slider::Direction::LeftToRight},
        {"rightToLeft", Slider::Direction::RightToLeft},
        {"bottomToTop", Slider::Direction::BottomToTop},
        {"topToBottom", Slider::Direction::TopToBottom},
    }};
};
REEF_UI_NAMED_ENUM_IO(Slider::Direction);

}  // namespace engine
