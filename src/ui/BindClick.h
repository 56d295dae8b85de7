#pragma once
// Wires a button to a member handler of a panel: the handler runs only while
// the panel still lives.

#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace reef {

// `handler` may be the owner's own or one of a base class.
template <typename T, typename Owner>
void BindClick(engine::Button* button, T* owner, void (Owner::*handler)()) {
    static_assert(std::is_base_of_v<Owner, T>, "the handler must be the owner's or a base's");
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
