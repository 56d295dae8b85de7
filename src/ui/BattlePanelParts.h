#pragma once
// Small helpers the battle screen's files share: showing objects and named
// children, button sprites, anchored placement.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace reef::battle_panel {

inline void Show(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

// The object holding the component's parent transform; null at a root.
inline engine::GameObject* Parent(engine::Component* component) {
    engine::Transform* parent = component != nullptr ? component->transform()->parent() : nullptr;
    return parent != nullptr ? parent->gameObject() : nullptr;
}

inline void ShowChild(engine::Transform* parent, std::string_view name, bool shown) {
    if (engine::Transform* child = parent != nullptr ? parent->Find(name) : nullptr) {
        Show(child->gameObject(), shown);
    }
}

// The button's own image takes the sprite; an empty name leaves it as it is.
inline void SetSprite(engine::Button* button, const std::string& sprite) {
    if (button == nullptr || sprite.empty()) {
        return;
    }
    if (auto* image = button->gameObject()->GetComponent<engine::Image>()) {
        image->sprite = sprite;
    }
}

inline void Place(engine::Transform* t, glm::vec2 at) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) {
        rt->SetAnchoredPosition(at);
    }
}

inline float AnchoredX(engine::Transform* t) {
    auto* rt = dynamic_cast<engine::RectTransform*>(t);
    return rt != nullptr ? rt->anchoredPosition().x : 0.0f;
}

inline void SetAnchoredX(engine::Transform* t, float x) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) {
        rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
    }
}

// Drops handles whose objects are gone.
inline void Prune(std::vector<engine::Ref<engine::GameObject>>& list) {
    std::erase_if(list, [](const engine::Ref<engine::GameObject>& r) { return !r.alive(); });
}

}  // namespace reef::battle_panel
