/*
 * Lets the player edit a name and pick a flag, both held as drafts until ClickOK writes them to
 * the save. Awake builds the flag buttons from the main menu's list, and each button's object name
 * carries its flag number, which ClickCountry parses back into temp. Each entry fades in, then
 * refills the field, temp and the frame from the save. ClickOK stores and pops; the close button
 * only pops. Entry and exit share fade_, so a new fade replaces the running one.
 */
#include "src/ui/PlayerInfoPanel.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AudioManager.h"
#include "src/save/SaveData.h"
#include "src/ui/PanelButtons.h"
#include "src/ui/PanelFade.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"

namespace reef {

void PlayerInfoPanel::Reflect(engine::TypeBuilder<PlayerInfoPanel>& t) {
    t.Base<UIBase>()
        .Field("btn_OK", &PlayerInfoPanel::btn_OK)
        .Field("btn_Close", &PlayerInfoPanel::btn_Close)
        .Field("countryContent", &PlayerInfoPanel::countryContent)
        .Field("nameInputField", &PlayerInfoPanel::nameInputField)
        .Field("btn_item_Country", &PlayerInfoPanel::btn_item_Country)
        .Field("tr_Selected", &PlayerInfoPanel::tr_Selected);
}

void PlayerInfoPanel::Awake() {
    UIBase::Awake();
    InitCountryBtnList();
}

void PlayerInfoPanel::InitCountryBtnList() {
    engine::Transform* content = countryContent.get();
    engine::GameObject* item = btn_item_Country.get();
    if (content == nullptr || item == nullptr) {
        engine::log::Error("PlayerInfoPanel {}: countryContent or btn_item_Country missing; no flags to pick",
                           path());
        return;
    }
    // Hidden before the menu is looked up, so the template doesn't pass for a flag even when no
    // list is found.
    item->SetActive(false);
    UIController* menu = world().FindObjectOfType<UIController>();
    if (menu == nullptr) {
        engine::log::Warning("PlayerInfoPanel: no main menu, so no flag list");
        return;
    }
    engine::Ref<PlayerInfoPanel> self(this);
    for (size_t i = 0; i < menu->list_County.size(); ++i) {
        engine::GameObject* button = world().Instantiate(item, content);
        if (button == nullptr) {
            continue;
        }
        // The name is the flag's index in list_County, and ClickCountry has nothing else to tell
        // it which flag was pressed.
        button->SetName(std::to_string(i));
        // The flag is drawn by the child "flag" when there is one, else by the button itself.
        engine::Transform* flagChild = button->transform()->Find("flag");
        auto* flag = (flagChild != nullptr ? flagChild->gameObject() : button)->GetComponent<engine::Image>();
        if (flag != nullptr) {
            flag->sprite = menu->list_County[i];
        }
        // Copied from the switched-off template, so it has to be switched on itself.
        button->SetActive(true);
        if (auto* b = button->GetComponent<engine::Button>()) {
            engine::Ref<engine::GameObject> pressed(button);
            b->onClick.AddListener([self, pressed] {
                if (self.alive() && pressed.alive()) {
                    self->ClickCountry(pressed.get());
                }
            });
        }
    }
}

void PlayerInfoPanel::OnEnter() {
    FadePanelIn(*this, fade_, kFadeSeconds);
    // OnEnter runs at every opening; without wired_ each one would add another listener, and a
    // single click would then run its handler several times.
    if (!wired_) {
        wired_ = true;
        OnClick(btn_OK.get(), this, &PlayerInfoPanel::ClickOK);
        ClosesPanel(btn_Close.get(), this);
    }
    // Every opening starts from what is saved: a name typed and then abandoned is not kept.
    ShowSaved();
}

void PlayerInfoPanel::ShowSaved() {
    const SaveData& save = SaveData::Instance();
    if (engine::InputField* field = nameInputField.get()) {
        field->SetTextWithoutNotify(save.PlayerName());
    }
    temp = save.Country();
    engine::Transform* content = countryContent.get();
    // Child 0 is the template, so Country 3 is child 4; with 10 flags there are 11 children, and
    // Country 10 (child 11) fails the check.
    const int child = temp + 1;
    if (content != nullptr && temp >= 0 && child < content->childCount()) {
        Select(content->GetChild(child));
    } else {
        engine::log::Warning("PlayerInfoPanel: the save's Country {} has no flag button; none is marked",
                             temp);
        if (engine::Transform* frame = tr_Selected.get()) {
            frame->gameObject()->SetActive(false);
        }
    }
}

void PlayerInfoPanel::Select(engine::Transform* button) {
    engine::Transform* frame = tr_Selected.get();
    if (frame == nullptr || button == nullptr) {
        return;
    }
    frame->gameObject()->SetActive(true);
    // Moving the one frame onto the new flag also takes it off the old; as the last child it is
    // drawn over the flag.
    frame->SetParent(button, false);
    frame->SetAsLastSibling();
    // A frame laid out by anchors keeps its template's fit around the flag; otherwise it sits on it.
    if (dynamic_cast<engine::RectTransform*>(frame) == nullptr) {
        frame->SetLocalPosition(glm::vec3(0.0f));
    }
    frame->SetLocalRotation(glm::quat(1, 0, 0, 0));
    frame->SetLocalScale(glm::vec3(1.0f));
}

void PlayerInfoPanel::OnExit() {
    FadePanelOut(*this, fade_, kFadeSeconds);
}

void PlayerInfoPanel::ClickCountry(engine::GameObject* button) {
    if (button == nullptr) {
        return;
    }
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    const std::string& name = button->name();
    int index = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name must be a number: "12" gives 12, while "12a" stops early and is refused,
    // leaving temp and the frame as they were.
    if (error != std::errc() || end != name.data() + name.size()) {
        engine::log::Error("PlayerInfoPanel: flag button \"{}\" is not named by its number", name);
        return;
    }
    Select(button->transform());
    temp = index;
}

void PlayerInfoPanel::ClickOK() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    SaveData& save = SaveData::Instance();
    if (engine::InputField* field = nameInputField.get()) {
        save.SetPlayerName(field->text());
    }
    // Without a click this writes back the Country loaded by ShowSaved, even one that has no flag
    // button.
    save.SetCountry(temp);
    UIManager::Instance()->PopPanel(gameObject()->name());
}

void PlayerInfoPanel::SetPlayName(const std::string& name) {
    SaveData::Instance().SetPlayerName(name);
}

}  // namespace reef
