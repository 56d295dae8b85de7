#pragma once
// A scroll view: dragging moves `content` inside `viewport`, with inertia
// after release and an elastic pull back when dragged past the edges.
// Clipping comes from a RectMask2D on the viewport.

#include "engine/core/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Critically damped approach to a target (the elastic pull and the list's snap).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
// How far a drag past the edge shows: the further out, the less it follows.
float RubberDelta(float overStretching, float viewSize);

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rect when empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool dragging() const { return dragging_; }

    // 0 is the left / bottom end, 1 the right / top end.
    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 p);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<ScrollRect>& t);

private:
    RectTransform* View() const;
    UiRect ContentBoundsInView() const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 p);

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStartLocal_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    glm::vec2 lastNotified_{-1.0f};
};

template <>
struct EnumNames<ScrollRect::MovementType> {
    static constexpr std::array<std::pair<const char*, ScrollRect::MovementType>, 3> names{{
        {"unrestricted", ScrollRect::MovementType::Unrestricted},
        {"elastic", ScrollRect::MovementType::Elastic},
        {"clamped", ScrollRect::MovementType::Clamped},
    }};
};
REEF_UI_NAMED_ENUM_IO(ScrollRect::MovementType);

}  // namespace engine
