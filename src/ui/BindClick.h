#pragma once
// Wires a button to a member handler of a panel: the handler runs only while
// the panel still lives.

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace reef {

template <typename T>
void BindClick(engine::Button* button, T* owner, void (T::*handler)()) {
    if (button == nullptr) {
        return;
    }
    button->onClick.AddListener([self = engine::Ref<T>(owner), handler] {
        if (T* live = self.get()) {
            (live->*handler)();
        }
    });
}

}  // namespace reef
