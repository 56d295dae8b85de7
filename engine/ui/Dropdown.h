#pragma once
// A choice among text options: shows the chosen one in its caption and, when
// pressed, a list of all options below itself; picking one sets `value`.
// The list is a plain one built in code, or, when `template` names an (inactive) object,
// a copy of that object with its row (the button or toggle around `itemText`) repeated once
// per option.

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    Ref<GameObject> templateObject;  // "template" in documents
    Ref<Text> itemText;              // inside the template: the label of its row
    float itemHeight = 40;
    int itemFontSize = 24;
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isShown() const { return static_cast<bool>(list_); }
    GameObject* shownList() const { return list_.get(); }

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Dropdown>& t);

private:
    void Set(int v, bool notify);
    GameObject* BuildPlainList();
    GameObject* BuildFromTemplate(GameObject* tmpl, Text* label);
    void PickOnClick(GameObject* row, int index);
    int value_ = 0;
    Ref<GameObject> list_;
};

}  // namespace engine
