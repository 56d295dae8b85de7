/*
 * Passes a pointer click on to onClick while interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    onClick.Invoke();
}

}  // namespace engine
