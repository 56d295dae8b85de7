#pragma once
// A pressable widget: onClick runs when a press and release land on it while
// it is interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;

    static void Reflect(TypeBuilder<Button>& t) { ReflectSelectable(t); }
};

}  // namespace engine
