#pragma once
// The player's profile: the name shown on the home screen and in the ranking,
// and the flag picked from the menu's flag list. Both are stored when the
// player confirms; closing the panel any other way keeps what was saved.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "src/ui/UIBase.h"

namespace reef {

class PlayerInfoPanel : public UIBase {
public:
    static constexpr float kFadeSeconds = 0.3f;

    // --- set in the template ---
    engine::Ref<engine::Button> btn_OK;
    engine::Ref<engine::Button> btn_Close;
    // Holds the flag buttons; its child 0 is the inactive template `btn_item_Country`.
    engine::Ref<engine::Transform> countryContent;
    engine::Ref<engine::InputField> nameInputField;
    engine::Ref<engine::GameObject> btn_item_Country;
    // The selection frame, moved onto the chosen flag.
    engine::Ref<engine::Transform> tr_Selected;

    // The flag chosen so far (the save's Country until one is clicked).
    int temp = 0;

    void Awake() override;
    void OnEnter() override;
    void OnExit() override;

    // Makes one button per flag of the menu's list, flag i as child i + 1.
    void InitCountryBtnList();
    void ClickCountry(engine::GameObject* button);
    void ClickOK();
    // Saves `name` as the player's name at once.
    void SetPlayName(const std::string& name);

    static void Reflect(engine::TypeBuilder<PlayerInfoPanel>& t);

private:
    void ShowSaved();
    void Select(engine::Transform* button);

    bool wired_ = false;
    engine::Tween fade_;
};

}  // namespace reef
