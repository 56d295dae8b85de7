/*
 * Keeps the index of a chosen option and opens a list to pick another. A click switches between
 * Show and Hide; Show copies the template or, failing that, builds a plain list from a Json
 * document, and list_ holds the result until Hide destroys it. PickOnClick ties each row to its
 * option index, so both kinds of list end in SetValue and Hide. Rows are filled from options and
 * value_ while the list is built, so an open list does not follow later changes.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
    ReflectSelectable(t);
    t.Field("options", &Dropdown::options)
        .Field("captionText", &Dropdown::captionText)
        .Field("template", &Dropdown::templateObject)
        .Field("itemText", &Dropdown::itemText)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("itemFontSize", &Dropdown::itemFontSize)
        .Field("value", &Dropdown::value_);
}

// Out-of-range values are pulled in rather than refused: with three options 7 becomes 2 and -1
// becomes 0. With no options the value becomes 0, so fill the options first and set the value
// afterwards.
void Dropdown::Set(int v, bool notify) {
    if (!options.empty()) {
        v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    } else {
        v = 0;
    }
    // Compared after clamping, so asking for 7 when 2 is already the last option notifies nobody.
    bool changed = v != value_;
    value_ = v;
    // The value and caption are brought up to date before listeners run, so a listener that reads
    // them sees the new choice.
    RefreshShownValue();
    if (changed && notify) {
        onValueChanged.Invoke(value_);
    }
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.get()) {
        // value_ and options are also reflected fields, which can be filled without passing
        // through Set, so the index is checked again here; out of range shows an empty caption.
        caption->SetText(value_ >= 0 && value_ < static_cast<int>(options.size())
                             ? options[static_cast<size_t>(value_)]
                             : std::string());
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    // The template is only ever seen through its copies.
    if (GameObject* tmpl = templateObject.get(); tmpl != nullptr && !isShown()) {
        tmpl->SetActive(false);
    }
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // An open list is a separate object, and list_ is the way back to it, so it is closed along
    // with the dropdown.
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
    // With no options the template's sample row would stay in the copy, unfilled and tied to
    // nothing.
    if (isShown() || options.empty()) {
        return;
    }
    GameObject* list = nullptr;
    if (GameObject* tmpl = templateObject.get()) {
        Text* label = itemText.get();
        // The label must lie strictly below the template: the search for its row climbs from
        // parent to parent until it meets the template, and would run off the top of the tree if
        // it never did.
        if (label == nullptr || label->gameObject() == tmpl ||
            !label->transform()->IsChildOf(tmpl->transform())) {
            log::Error("Dropdown {}: itemText must be a text inside its template {}; showing the plain list",
                       path(), tmpl->path());
        } else {
            list = BuildFromTemplate(tmpl, label);
        }
    }
    // Reached without a template, with an unusable label, or when copying the template failed.
    if (list == nullptr) {
        list = BuildPlainList();
    }
    if (list != nullptr) {
        list_ = list;
    }
}

GameObject* Dropdown::BuildPlainList() {
    // The list hangs below the dropdown, one row per option.
    const float h = itemHeight;
    // Rows hang from the list's top edge, each one height lower: with a height of 30, three rows
    // sit at 0, -30 and -60 in a list 90 high.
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
        return nullptr;
    }
    for (size_t i = 0; i < options.size(); ++i) {
        // Children were written in option order, so child i is the row of option i.
        if (Transform* item = list->transform()->GetChild(static_cast<int>(i))) {
            PickOnClick(item->gameObject(), static_cast<int>(i));
        }
    }
    return list;
}

namespace {

// "a/b" from `top` down to `t` (which lies below it).
std::string PathBelow(const Transform* top, const Transform* t) {
    std::string out;
    for (; t != nullptr && t != top; t = t->parent()) {
        // Grows from the far end: "Label", then "Row/Label", then "Content/Row/Label". When t is
        // top itself the path stays empty.
        out = out.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + out;
    }
    return out;
}

}  // namespace

GameObject* Dropdown::BuildFromTemplate(GameObject* tmpl, Text* label) {
    // The row is the button or toggle the label sits on (the label's own object when there is none).
    Transform* rowInTemplate = label->transform();
    // Starts at the label and stops short of the template, so the nearest button or toggle wins
    // and one on the template itself is not taken for a row.
    for (Transform* t = label->transform(); t != tmpl->transform(); t = t->parent()) {
        if (t->gameObject()->GetComponent<Button>() != nullptr ||
            t->gameObject()->GetComponent<Toggle>() != nullptr) {
            rowInTemplate = t;
            break;
        }
    }
    // The copy has objects of its own, so the row and label are remembered as paths and looked up
    // again there.
    const std::string rowPath = PathBelow(tmpl->transform(), rowInTemplate);
    const std::string labelPath = PathBelow(rowInTemplate, label->transform());
    GameObject* list = world().Instantiate(tmpl, tmpl->transform()->parent());
    if (list == nullptr) {
        return nullptr;
    }
    list->SetName("Dropdown List");
    Transform* row = list->transform()->Find(rowPath);
    if (row == nullptr) {  // two objects of one name on the way: the path found another
        log::Error(
            "Dropdown {}: the row {} of template {} cannot be found in its copy; showing the plain list",
            path(), rowPath, tmpl->path());
        // list_ does not hold this copy yet, so Hide could not remove it later.
        world().Destroy(list);
        return nullptr;
    }
    auto* rowRect = row->gameObject()->GetComponent<RectTransform>();
    const glm::vec2 first = rowRect != nullptr ? rowRect->anchoredPosition() : glm::vec2(0.0f);
    // A row stretched by its anchors can have a height of 0 or less here, and itemHeight stands
    // in. With the first row at -5 and a step of 30 the rows go to -5, -35 and -65.
    const float step = rowRect != nullptr && rowRect->sizeDelta().y > 0 ? rowRect->sizeDelta().y : itemHeight;
    for (size_t i = 0; i < options.size(); ++i) {
        // The copied row itself serves option 0; the others are copies of it under the same
        // parent.
        GameObject* item = i == 0 ? row->gameObject() : world().Instantiate(row->gameObject(), row->parent());
        item->SetName("Item " + std::to_string(i));
        if (auto* rect = item->GetComponent<RectTransform>()) {
            rect->SetAnchoredPosition(first - glm::vec2(0, step * static_cast<float>(i)));
        }
        // An empty path means that the label's own object is the row.
        Transform* text = labelPath.empty() ? item->transform() : item->transform()->Find(labelPath);
        if (Text* t = text != nullptr ? text->gameObject()->GetComponent<Text>() : nullptr) {
            t->SetText(options[i]);
        }
        if (auto* toggle = item->GetComponent<Toggle>()) {
            // Set silently, and before this row's pick listener is added below, so marking the
            // current choice is not taken for a pick.
            toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
        }
        PickOnClick(item, static_cast<int>(i));
    }
    // The template is kept inactive, so its copy is switched on here, once all rows are in place.
    list->SetActive(true);
    return list;
}

void Dropdown::PickOnClick(GameObject* row, int index) {
    // The listener lives in the row and may run when the dropdown is gone, so it holds a Ref and
    // checks it instead of capturing this.
    Ref<Dropdown> self(this);
    auto pick = [self, index] {
        if (Dropdown* d = self.get()) {
            d->SetValue(index);
            d->Hide();
        }
    };
    if (auto* b = row->GetComponent<Button>()) {
        b->onClick.AddListener(pick);
    } else if (auto* toggle = row->GetComponent<Toggle>()) {
        // The new state is ignored on purpose: clicking the row already chosen turns its toggle
        // off, yet still has to pick it and close the list.
        toggle->onValueChanged.AddListener([pick](bool) { pick(); });
    }
}

void Dropdown::Hide() {
    if (GameObject* list = list_.get()) {
        // Deactivated first so the list is out of use whenever Destroy takes effect. With no list
        // open, Hide does no harm.
        list->SetActive(false);
        world().Destroy(list);
    }
    list_.reset();
}

}  // namespace engine
