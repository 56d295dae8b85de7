/*
 * Moves a content rect inside a view rect by drag, inertia and spring-back. ContentBoundsInView
 * measures the content in the view's local units, and CalculateOffset turns that into the shift
 * that closes a gap at an edge. Dragging places the content relative to where it was when the drag
 * began, while LateUpdate gathers the speed it then uses to carry the motion on after release.
 * Position writes go through SetContentPosition, which holds locked axes still.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

// Takes one step and leaves the new speed in velocity, which the caller hands back on the next
// step. From 0 to 100 at rest, with smoothTime 0.1 and dt 0.016, omega is 20, e about 0.726 and
// the result about 4.1.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

// Grows with the stretch but levels off towards viewSize: 100 past the edge of a 400 wide view
// gives about 48. The sign of the input is kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    float sign = overStretching < 0 ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) {
        return v;
    }
    return dynamic_cast<RectTransform*>(transform());
}

UiRect ScrollRect::ContentBoundsInView() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (c == nullptr || v == nullptr) {
        return {};
    }
    glm::vec2 corners[4];
    c->GetScreenCorners(corners);
    glm::vec2 lo(1e30f);
    glm::vec2 hi(-1e30f);
    for (glm::vec2 p : corners) {
        glm::vec2 l = v->ScreenToLocal(p);
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    // Content smaller than the view is treated as the view's size around its pivot.
    UiRect view = v->rect();
    glm::vec2 size = hi - lo;
    glm::vec2 pivot = c->pivot();
    for (int i = 0; i < 2; ++i) {
        float viewSize = i == 0 ? view.width : view.height;
        // Growing about the pivot decides where small content rests: 100 in a view of 400 grows by
        // 300, all towards the lower edge with a pivot of 1, half each way with 0.5.
        if (size[i] < viewSize) {
            float grow = viewSize - size[i];
            lo[i] -= grow * pivot[i];
            hi[i] += grow * (1.0f - pivot[i]);
        }
    }
    return UiRect::MinMax(lo, hi);
}

// Gives the shift that would bring the content back to the view's edge after a move by delta, or
// zero when no gap shows. delta is added in view units, so the content's parent and the view must
// share one scale.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted || View() == nullptr) {
        return offset;
    }
    UiRect b = ContentBoundsInView();
    UiRect view = View()->rect();
    glm::vec2 lo = b.min() + delta;
    glm::vec2 hi = b.max() + delta;
    bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) {
            continue;
        }
        if (lo[i] > view.min()[i]) {
            offset[i] = view.min()[i] - lo[i];
        } else if (hi[i] < view.max()[i]) {
            offset[i] = view.max()[i] - hi[i];
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
    RectTransform* c = content.get();
    if (c == nullptr) {
        return;
    }
    glm::vec2 now = c->anchoredPosition();
    if (!horizontal) {
        p.x = now.x;
    }
    if (!vertical) {
        p.y = now.y;
    }
    if (p != now) {
        c->SetAnchoredPosition(p);
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* v = View();
    if (!isActiveAndEnabled() || content.get() == nullptr || v == nullptr) {
        return;
    }
    velocity_ = glm::vec2(0.0f);
    pointerStartLocal_ =
        v->ScreenToLocal(data.pressPosition);  // from the press: the content follows the finger exactly
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* v = View();
    if (!dragging_ || content.get() == nullptr || v == nullptr) {
        return;
    }
    // Measured from the press, not from the last event, so the edge resistance below is not
    // applied on top of itself.
    glm::vec2 pointerDelta = v->ScreenToLocal(data.position) - pointerStartLocal_;
    glm::vec2 position = contentStart_ + pointerDelta;
    glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    // Goes back to the edge first; Elastic then lets out the damped part, so 100 too far ends
    // about 48 past a 400 wide view.
    position += offset;
    if (movementType == MovementType::Elastic) {
        UiRect view = v->rect();
        if (offset.x != 0) {
            position.x -= RubberDelta(offset.x, view.width);
        }
        if (offset.y != 0) {
            position.y -= RubberDelta(offset.y, view.height);
        }
    }
    SetContentPosition(position);
}

// velocity_ is left alone, for LateUpdate to continue from.
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (c == nullptr) {
        return;
    }
    float dt = static_cast<float>(time().unscaledDeltaTime);
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging_ && dt > 0 && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition();
        for (int i = 0; i < 2; ++i) {
            // Runs with inertia off too, so content past an edge still returns.
            if (movementType == MovementType::Elastic && offset[i] != 0) {
                float speed = velocity_[i];
                position[i] = SmoothDamp(position[i], position[i] + offset[i], speed, elasticity, dt);
                if (std::abs(speed) < 1) {
                    speed = 0;
                }
                velocity_[i] = speed;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of frame rate: 0.135 at 60 frames
                // a second keeps about 0.967 per frame.
                velocity_[i] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[i]) < 1) {
                    velocity_[i] = 0;
                }
                position[i] += velocity_[i] * dt;
            } else {
                velocity_[i] = 0;
            }
        }
        // offset was measured before this step's movement, so the new position is checked again.
        if (movementType == MovementType::Clamped) {
            position += CalculateOffset(position - c->anchoredPosition());
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Blends in 16 percent of the latest speed at a dt of 0.016, so one jerky frame hardly
        // changes the release speed; the cap at 1 covers long frames.
        glm::vec2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = glm::mix(velocity_, fresh, std::min(1.0f, dt * 10.0f));
    }
    prevPosition_ = c->anchoredPosition();
    glm::vec2 n = normalizedPosition();
    if (n != lastNotified_) {
        lastNotified_ = n;
        onValueChanged.Invoke(n);
    }
}

// With 1000 of content in a view of 400 the room is 600, and a lower edge 150 below the view's
// gives 0.25. Past an edge the result leaves the range 0 to 1.
glm::vec2 ScrollRect::normalizedPosition() {
    RectTransform* v = View();
    if (v == nullptr || content.get() == nullptr) {
        return glm::vec2(0.0f);
    }
    UiRect b = ContentBoundsInView();
    UiRect view = v->rect();
    glm::vec2 out(0.0f);
    for (int i = 0; i < 2; ++i) {
        float room = b.size()[i] - view.size()[i];
        out[i] = room <= 0.001f ? 0.0f : (view.min()[i] - b.min()[i]) / room;
    }
    return out;
}

// Inverse of normalizedPosition: 0.25 with 600 of room wants the lower edge 150 below the view's.
// velocity_ stays, so a running glide goes on from there.
void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    RectTransform* v = View();
    RectTransform* c = content.get();
    if (v == nullptr || c == nullptr) {
        return;
    }
    UiRect b = ContentBoundsInView();
    UiRect view = v->rect();
    glm::vec2 position = c->anchoredPosition();
    for (int i = 0; i < 2; ++i) {
        float room = b.size()[i] - view.size()[i];
        float wantMin = view.min()[i] - p[i] * room;
        position[i] += wantMin - b.min()[i];
    }
    SetContentPosition(position);
}

}  // namespace engine
