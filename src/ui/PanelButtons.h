#pragma once
// Wiring a panel's buttons: a click runs a handler of the panel for as long as the
// panel lives, and a close button pops the panel it belongs to.

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace reef {

class UIBase;

// Calls `handler` on `panel` when `button` is clicked; nothing once the panel is gone.
// A missing button is passed over (the template lacks it; the panel says so where it matters).
template <typename Panel>
void OnClick(engine::Button* button, Panel* panel, void (Panel::*handler)()) {
    if (button == nullptr) {
        return;
    }
    button->onClick.AddListener([self = engine::Ref<Panel>(panel), handler] {
        if (Panel* p = self.get()) {
            (p->*handler)();
        }
    });
}

// The click sound, then the panel pops itself by its own name.
void ClosePanel(UIBase& panel);
// `button` closes `panel`.
void ClosesPanel(engine::Button* button, UIBase* panel);

}  // namespace reef
