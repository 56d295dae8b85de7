#pragma once
// Relays a widget's pointer events (click, enter, exit, down, up) to
// callbacks that receive the widget's scene object. At most one per object:
// GET attaches it on first use.

#include "engine/core/PointerEvents.h"
#include "src/core/CallBack.h"

namespace reef {

using UIEventProxy = CallBack<engine::GameObject*>;

class UIEventListener : public engine::Component,
                        public engine::IPointerClickHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
public:
    UIEventProxy OnClick;
    UIEventProxy OnMouseEnter;
    UIEventProxy OnMouseExit;
    UIEventProxy OnMouseDown;
    UIEventProxy OnMouseUp;

    static UIEventListener* GET(engine::GameObject* go);

    // Removes every click handler, one by one.
    void DesOnClickEvent();

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

private:
    void Raise(const UIEventProxy& proxy);
};

}  // namespace reef
