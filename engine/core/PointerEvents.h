#pragma once
// Pointer notifications delivered to the components of the object under the
// pointer. The interface event system decides which object that is; a
// component takes part by implementing the handler interfaces it cares about.

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {

struct PointerEventData {
    glm::vec2 position{0.0f};  // screen point, y from the bottom
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    int button = 0;
    bool dragging = false;
    GameObject* pointerPress = nullptr;  // the object the press went to
    GameObject* pointerEnter = nullptr;  // the object now under the pointer
    bool used = false;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Calls `call(handler)` on every active, enabled component of `target` that
// implements Handler; returns whether any did.
template <typename Handler, typename Call>
bool ExecutePointerEvent(GameObject* target, Call&& call) {
    if (target == nullptr || !target->activeInHierarchy()) {
        return false;
    }
    Ref<GameObject> alive(target);
    bool handled = false;
    for (Handler* h : target->GetComponents<Handler>()) {
        auto* c = dynamic_cast<Component*>(h);
        if (!alive || c == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        call(*h);
        handled = true;
    }
    return handled;
}

}  // namespace engine
