#pragma once
// An on/off switch (tabs, check boxes). Toggles in one group behave as radio
// buttons: turning one on turns the others off.

#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    // Whether the last toggle that is on may be turned off by a click.
    bool allowSwitchOff = false;

    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();
    std::vector<Toggle*> ActiveToggles() const;

    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);

    static void Reflect(TypeBuilder<ToggleGroup>& t) {
        t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    }

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;  // shown while on (the check mark)

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<Toggle>& t);

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    Ref<ToggleGroup> group_;
    bool isOn_ = true;
};

}  // namespace engine
