#pragma once
// The settings: music and effect volumes (heard at once), the language (every
// label on screen translated again at once), the aim sensitivity (the aim camera's
// drag speed follows it at once), the game controller's stick dead zone and look
// speed, full screen, and the options for more hands (toggle-to-aim, the colour-blind-safe palette, captions,
// the interface size). The first three live in the save record; the others in the settings file the game
// writes in the data folder, so each is there at the next start. Three developer buttons show only with
// devKeys.

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/ui/UIBase.h"

namespace reef {

class SettingPanel : public UIBase {
public:
    static constexpr int kDebugMoney = 100000;
    // The setting full screen is stored under.
    static constexpr const char* kFullscreenKey = "window.fullscreen";

    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> effectSlider;
    engine::Ref<engine::Dropdown> dropdown_Language;  // 0 Chinese, 1 English
    engine::Ref<engine::Slider> sensitivitySlider;
    engine::Ref<engine::Text> sensitivityValue;  // "1.00x"
    engine::Ref<engine::Slider> padDeadZoneSlider;
    engine::Ref<engine::Text> padDeadZoneValue;  // "15%"
    engine::Ref<engine::Slider> padSpeedSlider;
    engine::Ref<engine::Text> padSpeedValue;  // "1.00x"
    engine::Ref<engine::Toggle> fullscreenToggle;
    engine::Ref<engine::Toggle> toggleAimToggle;
    engine::Ref<engine::Toggle> colourSafeToggle;
    engine::Ref<engine::Toggle> captionsToggle;
    // The interface scale in steps of 10 %, by two buttons (a click each, nothing to drag).
    engine::Ref<engine::Button> uiScaleDown;
    engine::Ref<engine::Text> uiScaleValue;  // "100%"
    engine::Ref<engine::Button> uiScaleUp;
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Button> closeBG;
    engine::Ref<engine::Button> addmoney;
    engine::Ref<engine::Button> jump;
    engine::Ref<engine::Button> cline;

    void Awake() override;
    void OnEnter() override;

    void OnMusic(float value);
    void OnEffect(float value);
    void OnLanguage(int choice);
    void OnSensitivity(float value);
    void OnPadDeadZone(float value);
    void OnPadSpeed(float value);
    void OnFullscreen(bool on);
    void OnToggleAim(bool on);
    void OnColourSafe(bool on);
    void OnCaptions(bool on);
    void UiScaleDown() { StepUiScale(-1); }
    void UiScaleUp() { StepUiScale(1); }
    void Close();
    void AddMoneyClick();
    void JumpClick();
    void ClineClick();

    static void Reflect(engine::TypeBuilder<SettingPanel>& t);

private:
    void ShowSaved();
    void ShowSensitivity(double value);
    void ShowPad();
    void ShowAccessOptions();
    void StepUiScale(int steps);
};

}  // namespace reef
