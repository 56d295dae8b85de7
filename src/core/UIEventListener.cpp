/*
 * Turns the engine's pointer callbacks into calls on the widget's handler proxies. The five
 * pointer methods differ only in the proxy they pass to Raise, and the event data goes no further.
 */
#include "src/core/UIEventListener.h"

namespace reef {

UIEventListener* UIEventListener::GET(engine::GameObject* go) {
    if (go == nullptr) {
        return nullptr;
    }
    if (auto* existing = go->GetComponent<UIEventListener>()) {
        return existing;
    }
    return go->AddComponent<UIEventListener>();
}

void UIEventListener::DesOnClickEvent() {
    // Only clicks are cleared; the other four proxies keep their handlers. A click being raised
    // runs on its own copy and is not cut short.
    OnClick = UIEventProxy();
}

void UIEventListener::Raise(const UIEventProxy& proxy) {
    if (!proxy.empty()) {
        // Copy: a handler may replace the relay's handlers while it runs.
        UIEventProxy call = proxy;
        call(gameObject());
    }
}

void UIEventListener::OnPointerClick(engine::PointerEventData&) {
    Raise(OnClick);
}
void UIEventListener::OnPointerEnter(engine::PointerEventData&) {
    Raise(OnMouseEnter);
}
void UIEventListener::OnPointerExit(engine::PointerEventData&) {
    Raise(OnMouseExit);
}
void UIEventListener::OnPointerDown(engine::PointerEventData&) {
    Raise(OnMouseDown);
}
void UIEventListener::OnPointerUp(engine::PointerEventData&) {
    Raise(OnMouseUp);
}

}  // namespace reef
