/*
 * Keeps toggles in a group exclusive and keeps their check marks in step. A click or SetIsOn leads
 * to Set, which may refuse, stores the state, has the group switch the others off through their
 * own Set, then updates the graphic and raises the event. Loading writes the state directly, so
 * OnEnable applies the group rule and the graphic afterwards.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

void ToggleGroup::Register(Toggle* toggle) {
    // SetGroup and OnEnable may both add the same toggle, so a repeat is ignored.
    for (const auto& t : toggles_) {
        if (t.get() == toggle) {
            return;
        }
    }
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    // Also clears out references whose toggle is gone.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

// The toggle must already be on and registered, or the last of the others would refuse to go off.
// The others raise their events even if this one was set without notifying.
void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    for (const auto& t : toggles_) {
        if (t && t.get() != toggle && t->isOn()) {
            t->SetIsOn(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
    bool saved = allowSwitchOff;
    // Without this, Set would refuse to turn off the last active toggle.
    allowSwitchOff = true;
    for (const auto& t : toggles_) {
        if (t) {
            t->SetIsOn(false);
        }
    }
    allowSwitchOff = saved;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_) {
        if (t && t->isOn()) {
            out.push_back(t.get());
        }
    }
    return out;
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    ReflectSelectable(t);
    t.Property<bool>(
         "isOn", [](const Toggle& x) { return x.isOn(); }, [](Toggle& x, const bool& v) { x.isOn_ = v; })
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaving the old group first keeps the toggle out of two lists at once.
    if (ToggleGroup* old = group_.get()) {
        old->Unregister(this);
    }
    group_ = group;
    if (group != nullptr) {
        group->Register(this);
        if (isOn_) {
            group->NotifyToggleOn(this);
        }
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->Register(this);
        // If two toggles of a group load as on, the one enabled later wins.
        if (isOn_) {
            g->NotifyToggleOn(this);
        }
    }
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) {
        g->Unregister(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* g = group_.get();
    // The last one on in a group stays on unless the group allows none.
    if (!on && g != nullptr && !g->allowSwitchOff && isActiveAndEnabled()) {
        bool othersOn = false;
        // isOn_ has not changed yet, so this toggle is in the list and must be left out.
        for (Toggle* t : g->ActiveToggles()) {
            othersOn = othersOn || t != this;
        }
        if (!othersOn) {
            return;
        }
    }
    // Stored before the group is told, because the others look for an active toggle when they
    // switch off.
    isOn_ = on;
    if (on && g != nullptr) {
        g->NotifyToggleOn(this);
    }
    ShowGraphic();
    if (notify) {
        // Raised last: moving from A to B, A reports false before B reports true.
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) {
        g->SetEnabled(isOn_);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

}  // namespace engine
