#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
    ReflectSelectable(t);
    t.Field("options", &Dropdown::options)
        .Field("captionText", &Dropdown::captionText)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("itemFontSize", &Dropdown::itemFontSize)
        .Field("value", &Dropdown::value_);
}

void Dropdown::Set(int v, bool notify) {
    if (!options.empty()) {
        v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    } else {
        v = 0;
    }
    bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify) {
        onValueChanged.Invoke(value_);
    }
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.get()) {
        caption->SetText(value_ >= 0 && value_ < static_cast<int>(options.size())
                             ? options[static_cast<size_t>(value_)]
                             : std::string());
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    if (isShown()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (isShown() || options.empty()) {
        return;
    }
    // The list hangs below the dropdown, one row per option.
    const float h = itemHeight;
    Json items = Json::array();
    for (size_t i = 0; i < options.size(); ++i) {
        bool chosen = static_cast<int>(i) == value_;
        items.push_back({{"name", "Item " + std::to_string(i)},
                         {"components",
                          {{{"type", "RectTransform"},
                            {"anchorMin", {0, 1}},
                            {"anchorMax", {1, 1}},
                            {"pivot", {0.5, 1}},
                            {"sizeDelta", {0, h}},
                            {"anchoredPosition", {0, -h * static_cast<float>(i)}}},
                           {{"type", "Image"}, {"color", chosen ? "#CFE3F5FF" : "#FFFFFFFF"}},
                           {{"type", "Button"}}}},
                         {"children",
                          {{{"name", "Item Label"},
                            {"components",
                             {{{"type", "RectTransform"},
                               {"anchorMin", {0, 0}},
                               {"anchorMax", {1, 1}},
                               {"sizeDelta", {-20, 0}}},
                              {{"type", "Text"},
                               {"text", options[i]},
                               {"fontSize", itemFontSize},
                               {"color", "#202020FF"},
                               {"alignment", "middleLeft"},
                               {"raycastTarget", false}}}}}}}});
    }
    Json doc = {{"name", "Dropdown List"},
                {"components",
                 {{{"type", "RectTransform"},
                   {"anchorMin", {0, 0}},
                   {"anchorMax", {1, 0}},
                   {"pivot", {0.5, 1}},
                   {"sizeDelta", {0, h * static_cast<float>(options.size())}},
                   {"anchoredPosition", {0, 0}}},
                  {{"type", "Image"}, {"color", "#FFFFFFFF"}}}},
                {"children", items}};
    GameObject* list = world().InstantiateDocument(doc, transform(), path() + " (dropdown list)");
    if (list == nullptr) {
        return;
    }
    list_ = list;
    for (size_t i = 0; i < options.size(); ++i) {
        Transform* item = list->transform()->GetChild(static_cast<int>(i));
        Button* b = item != nullptr ? item->gameObject()->GetComponent<Button>() : nullptr;
        if (b == nullptr) {
            continue;
        }
        Ref<Dropdown> self(this);
        int index = static_cast<int>(i);
        b->onClick.AddListener([self, index] {
            if (Dropdown* d = self.get()) {
                d->SetValue(index);
                d->Hide();
            }
        });
    }
}

void Dropdown::Hide() {
    if (GameObject* list = list_.get()) {
        list->SetActive(false);
        world().Destroy(list);
    }
    list_.reset();
}

}  // namespace engine
