/*
 * Connects the settings widgets to where their values live: volumes go to AudioManager, language
 * and look sensitivity to SaveData, and the pad, fullscreen, access and interface size options to
 * access_options::StoreSetting. Awake sets ranges and listeners once, and each OnEnter refills the
 * widgets through ShowSaved. Filling uses the setters that do not notify, so showing a value never
 * stores it again. The interface size is measured from the canvas, because the window may draw it
 * smaller than the player chose.
 */
#include "src/ui/SettingPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"
#include "src/core/AccessOptions.h"
#include "src/core/AudioManager.h"
#include "src/core/DevKeys.h"
#include "src/data/DataManager.h"
#include "src/data/LanguageManager.h"
#include "src/save/SaveData.h"
#include "src/save/SaveManager.h"
#include "src/shooting/PadControls.h"
#include "src/ui/ConfirmPanel.h"
#include "src/ui/PanelButtons.h"
#include "src/ui/StagePanel.h"
#include "src/ui/UIController.h"

namespace reef {

namespace {
// A position in the language dropdown, not the value saved; ShowSaved and OnLanguage translate
// between the two.
constexpr int kChoiceChinese = 0;

constexpr double kUiScaleStep = 0.1;
// The interface size buttons' signs: the card's gold, and a dim blue-grey when there is no step.
constexpr glm::vec4 kSignColour{0xF7 / 255.0f, 0xC9 / 255.0f, 0x48 / 255.0f, 1.0f};
constexpr glm::vec4 kSignDimmed{0x5F / 255.0f, 0x7A / 255.0f, 0x8C / 255.0f, 0.6f};

// StepUiScale works from the first value, and ShowAccessOptions compares the two to decide whether
// a larger size is possible. The defaults are equal, which means no room to grow.
struct DrawnScale {
    float now = 1.0f;        // the interface's size as drawn, 1 at the layout's own
    float oneStepUp = 1.0f;  // as it would be drawn one step larger
};

// The interface scale the panel's canvas is drawn at, against its scale without one.
DrawnScale DrawnInterfaceScale(engine::Component& panel) {
    engine::World& world = panel.world();
    const auto* canvas = panel.gameObject()->GetComponentInParent<engine::Canvas>();
    // The nearest canvas may be a nested one, and the scale is wanted from the root. Each search
    // restarts at the canvas's parent, so it cannot find the same canvas again.
    while (canvas != nullptr && !canvas->isRootCanvas()) {
        const engine::Transform* up = canvas->transform()->parent();
        canvas = up != nullptr ? up->gameObject()->GetComponentInParent<engine::Canvas>() : nullptr;
    }
    const auto* scaler = canvas != nullptr ? canvas->GetComponent<engine::CanvasScaler>() : nullptr;
    if (scaler == nullptr) {
        return {};
    }
    // At least 1 by 1, so a window without a size cannot put a zero into the scale.
    const glm::vec2 screen(static_cast<float>(std::max(world.screen().width, 1)),
                           static_cast<float>(std::max(world.screen().height, 1)));
    const float base = scaler->ScaleFor(screen);
    // Dividing by the layout's own scale leaves only the interface factor: a canvas at 1.8 over a
    // base of 1.5 is drawn at 1.2.
    const float now = canvas->scaleFactor() / base;
    // Snapped to a tenth before the step is added, so a size held at 1.17 asks for 1.3, not 1.27.
    const float wanted = static_cast<float>(std::round(now / kUiScaleStep) * kUiScaleStep + kUiScaleStep);
    const float up = std::min(wanted, engine::UiSystem::kMaxInterfaceScale);
    // The scaler is asked what it would really give for the larger size. If the window holds it
    // back, the answer is no larger than now and the button for more is switched off.
    return {now, scaler->ScaleFor(screen, up) / base};
}
constexpr int kChoiceEnglish = 1;

// One helper for sliders, toggles and the dropdown: Value comes from the handler's parameter. A
// widget missing from the template is skipped, and the Ref makes a change that arrives after the
// panel has gone do nothing.
template <typename Widget, typename Value>
void Listen(Widget* widget, SettingPanel* panel, void (SettingPanel::*handler)(Value)) {
    if (widget == nullptr) {
        return;
    }
    widget->onValueChanged.AddListener([self = engine::Ref<SettingPanel>(panel), handler](Value v) {
        if (SettingPanel* p = self.get()) {
            (p->*handler)(v);
        }
    });
}
}  // namespace

void SettingPanel::Reflect(engine::TypeBuilder<SettingPanel>& t) {
    t.Base<UIBase>()
        .Field("musicSlider", &SettingPanel::musicSlider)
        .Field("effectSlider", &SettingPanel::effectSlider)
        .Field("dropdown_Language", &SettingPanel::dropdown_Language)
        .Field("sensitivitySlider", &SettingPanel::sensitivitySlider)
        .Field("sensitivityValue", &SettingPanel::sensitivityValue)
        .Field("padDeadZoneSlider", &SettingPanel::padDeadZoneSlider)
        .Field("padDeadZoneValue", &SettingPanel::padDeadZoneValue)
        .Field("padSpeedSlider", &SettingPanel::padSpeedSlider)
        .Field("padSpeedValue", &SettingPanel::padSpeedValue)
        .Field("fullscreenToggle", &SettingPanel::fullscreenToggle)
        .Field("toggleAimToggle", &SettingPanel::toggleAimToggle)
        .Field("colourSafeToggle", &SettingPanel::colourSafeToggle)
        .Field("captionsToggle", &SettingPanel::captionsToggle)
        .Field("uiScaleDown", &SettingPanel::uiScaleDown)
        .Field("uiScaleValue", &SettingPanel::uiScaleValue)
        .Field("uiScaleUp", &SettingPanel::uiScaleUp)
        .Field("close", &SettingPanel::close)
        .Field("closeBG", &SettingPanel::closeBG)
        .Field("addmoney", &SettingPanel::addmoney)
        .Field("jump", &SettingPanel::jump)
        .Field("cline", &SettingPanel::cline);
}

void SettingPanel::Awake() {
    UIBase::Awake();
    // The ranges are set before any listener is connected, so a value pushed into its new range
    // here reaches no handler and stores nothing.
    if (engine::Slider* s = sensitivitySlider.get()) {
        s->SetMinValue(static_cast<float>(kMinLookSensitivity));
        s->SetMaxValue(static_cast<float>(kMaxLookSensitivity));
    }
    if (engine::Slider* s = padDeadZoneSlider.get()) {
        s->SetMinValue(pad_controls::kMinDeadZone);
        s->SetMaxValue(pad_controls::kMaxDeadZone);
    }
    if (engine::Slider* s = padSpeedSlider.get()) {
        s->SetMinValue(pad_controls::kMinLookSpeed);
        s->SetMaxValue(pad_controls::kMaxLookSpeed);
    }
    Listen(padDeadZoneSlider.get(), this, &SettingPanel::OnPadDeadZone);
    Listen(padSpeedSlider.get(), this, &SettingPanel::OnPadSpeed);
    Listen(musicSlider.get(), this, &SettingPanel::OnMusic);
    Listen(effectSlider.get(), this, &SettingPanel::OnEffect);
    Listen(sensitivitySlider.get(), this, &SettingPanel::OnSensitivity);
    Listen(dropdown_Language.get(), this, &SettingPanel::OnLanguage);
    Listen(fullscreenToggle.get(), this, &SettingPanel::OnFullscreen);
    Listen(toggleAimToggle.get(), this, &SettingPanel::OnToggleAim);
    Listen(colourSafeToggle.get(), this, &SettingPanel::OnColourSafe);
    Listen(captionsToggle.get(), this, &SettingPanel::OnCaptions);
    OnClick(uiScaleDown.get(), this, &SettingPanel::UiScaleDown);
    OnClick(uiScaleUp.get(), this, &SettingPanel::UiScaleUp);
    OnClick(close.get(), this, &SettingPanel::Close);
    OnClick(closeBG.get(), this, &SettingPanel::Close);
    OnClick(addmoney.get(), this, &SettingPanel::AddMoneyClick);
    OnClick(jump.get(), this, &SettingPanel::JumpClick);
    OnClick(cline.get(), this, &SettingPanel::ClineClick);
}

void SettingPanel::OnEnter() {
    UIBase::OnEnter();
    // Done on every entry, so changes made elsewhere while the panel was closed show up.
    ShowSaved();
}

void SettingPanel::ShowSaved() {
    const SaveData& save = SaveData::Instance();
    if (engine::Slider* s = musicSlider.get()) {
        // The clamp only fits the value to the slider; the save itself is not changed by showing
        // it.
        s->SetValueWithoutNotify(static_cast<float>(std::clamp(save.BgmVolume, 0.0, 1.0)));
    }
    if (engine::Slider* s = effectSlider.get()) {
        s->SetValueWithoutNotify(static_cast<float>(std::clamp(save.EffectVolume, 0.0, 1.0)));
    }
    if (engine::Dropdown* d = dropdown_Language.get()) {
        // Any saved language other than English shows as Chinese.
        d->SetValueWithoutNotify(save.language == kLanguageEnglish ? kChoiceEnglish : kChoiceChinese);
    }
    if (engine::Slider* s = sensitivitySlider.get()) {
        s->SetValueWithoutNotify(static_cast<float>(save.LookSensitivity()));
    }
    // The label needs its own call, because the silent setter above does not run OnSensitivity.
    ShowSensitivity(save.LookSensitivity());
    ShowPad();
    ShowAccessOptions();
    if (engine::Toggle* t = fullscreenToggle.get()) {
        // Read from the display itself, so the box shows the window's real state even if it
        // differs from the stored setting.
        t->SetIsOnWithoutNotify(world().Service<engine::Display>().fullscreen());
    }
    // The developer's buttons are there only when the developer keys are.
    const bool dev = DevKeysEnabled(world());
    for (engine::Button* b : {addmoney.get(), jump.get(), cline.get()}) {
        if (b != nullptr) {
            b->gameObject()->SetActive(dev);
        }
    }
}

void SettingPanel::ShowSensitivity(double value) {
    if (engine::Text* label = sensitivityValue.get()) {
        label->SetText(fmt::format("{:.2f}x", value));
    }
}

// Heard at once: the sounds playing now take the new volume, which the save keeps.
void SettingPanel::OnMusic(float value) {
    AudioManager::Instance()->ChangeBgmVolume(std::clamp(value, 0.0f, 1.0f));
}

void SettingPanel::OnEffect(float value) {
    AudioManager::Instance()->ChangeEffectVolume(std::clamp(value, 0.0f, 1.0f));
}

void SettingPanel::OnLanguage(int choice) {
    SaveData& save = SaveData::Instance();
    // An index that is neither choice leaves the language as it was.
    if (choice == kChoiceChinese) {
        save.language = kLanguageChinese;
    } else if (choice == kChoiceEnglish) {
        save.language = kLanguageEnglish;
    }
    save.MarkChanged();
    // Comes after the assignment, so the new language is already in the save when the texts are
    // renewed.
    LanguageManager::Instance().RenewAllTex();
}

void SettingPanel::OnSensitivity(float value) {
    SaveData& save = SaveData::Instance();
    // Kept to steps of 0.05, so the slider lands on the values its label shows.
    const double stepped = std::round(static_cast<double>(value) * 20.0) / 20.0;
    // 1.234 becomes 24.68 steps, then 25, then 1.25. The clamp comes after the rounding, so a
    // limit that is not a multiple of the step still holds.
    save.SensitivityVolume = std::clamp(stepped, kMinLookSensitivity, kMaxLookSensitivity);
    save.MarkChanged();
    ShowSensitivity(save.SensitivityVolume);
}

// Reads the values in force instead of the widgets, so it serves both the opening of the panel and
// the refresh after a change.
void SettingPanel::ShowPad() {
    const float deadZone = pad_controls::DeadZone(world());
    const float speed = pad_controls::LookSpeed(world());
    if (engine::Slider* s = padDeadZoneSlider.get()) {
        s->SetValueWithoutNotify(deadZone);
    }
    if (engine::Slider* s = padSpeedSlider.get()) {
        s->SetValueWithoutNotify(speed);
    }
    if (engine::Text* label = padDeadZoneValue.get()) {
        label->SetText(fmt::format("{:.0f}%", deadZone * 100.0f));
    }
    if (engine::Text* label = padSpeedValue.get()) {
        label->SetText(fmt::format("{:.2f}x", speed));
    }
}

// Both in steps the labels show (1 % of the travel, 0.05x), felt at the next frame.
void SettingPanel::OnPadDeadZone(float value) {
    // A slider at 0.153 stores 0.15, which the label shows as 15%.
    const double stepped = std::round(static_cast<double>(value) * 100.0) / 100.0;
    access_options::StoreSetting(
        world(), pad_controls::kDeadZoneKey,
        std::clamp(stepped, double{pad_controls::kMinDeadZone}, double{pad_controls::kMaxDeadZone}));
    // Moves the slider onto the stored step; the setter is silent, so this does not call the
    // handler again.
    ShowPad();
}

void SettingPanel::OnPadSpeed(float value) {
    // 1.37 becomes 27.4 steps, then 27, and is stored as 1.35.
    const double stepped = std::round(static_cast<double>(value) * 20.0) / 20.0;
    access_options::StoreSetting(
        world(), pad_controls::kLookSpeedKey,
        std::clamp(stepped, double{pad_controls::kMinLookSpeed}, double{pad_controls::kMaxLookSpeed}));
    ShowPad();
}

void SettingPanel::OnFullscreen(bool on) {
    auto& display = world().Service<engine::Display>();
    display.SetFullscreen(on);
    // The request may not take effect, so the state is read back, and that is what the box shows
    // and the setting keeps.
    const bool now = display.fullscreen();
    if (engine::Toggle* t = fullscreenToggle.get(); t != nullptr && t->isOn() != now) {
        // Set silently, since a notifying change would run this handler again with the opposite
        // request.
        t->SetIsOnWithoutNotify(now);
    }
    access_options::StoreSetting(world(), kFullscreenKey, now);
}

void SettingPanel::ShowAccessOptions() {
    for (const auto& [box, on] : {std::pair{toggleAimToggle.get(), access_options::ToggleAim(world())},
                                  std::pair{colourSafeToggle.get(), access_options::ColourSafe(world())},
                                  std::pair{captionsToggle.get(), access_options::Captions(world())}}) {
        if (box != nullptr) {
            box->SetIsOnWithoutNotify(on);
        }
    }
    // The size as drawn: a window without the room for more holds a larger choice back, and
    // then the button for more has nothing to give.
    const DrawnScale drawn = DrawnInterfaceScale(*this);
    if (engine::Text* label = uiScaleValue.get()) {
        label->SetText(fmt::format("{:.0f}%", drawn.now * 100.0f));
    }
    // The margin of 0.001 absorbs float error from the divisions, which could otherwise leave a
    // button enabled at its limit.
    for (const auto& [button, can] :
         {std::pair{uiScaleUp.get(), drawn.oneStepUp > drawn.now + 1e-3f},
          std::pair{uiScaleDown.get(), drawn.now > engine::UiSystem::kMinInterfaceScale + 1e-3f}}) {
        if (button == nullptr) {
            continue;
        }
        button->SetInteractable(can);
        // Its sign dims too: the tint alone hardly shows on the dark round face.
        if (auto* sign = button->gameObject()->GetComponentInChildren<engine::Text>()) {
            sign->color = can ? kSignColour : kSignDimmed;
        }
    }
}

// Drawn at the new size from the next frame; the panel grows or shrinks under the pointer, so
// the size moves by buttons, never by a drag.
void SettingPanel::StepUiScale(int steps) {
    // Starts from the size drawn, not the size stored. If 1.5 was chosen but the window only
    // allows 1.2, one step down gives 1.1 and is seen at once, where 1.4 would change nothing on
    // screen.
    const double now = std::round(DrawnInterfaceScale(*this).now / kUiScaleStep) * kUiScaleStep;
    const double next = std::clamp(now + steps * kUiScaleStep, double{engine::UiSystem::kMinInterfaceScale},
                                   double{engine::UiSystem::kMaxInterfaceScale});
    // Multiples of 0.1 pick up binary residue, as 12 * 0.1 gives 1.2000000000000002; rounding to
    // hundredths stores a plain 1.2.
    access_options::StoreSetting(world(), engine::UiSystem::kInterfaceScaleKey,
                                 std::round(next * 100.0) / 100.0);
    // Laid out at once, so the label shows what is drawn.
    world().Service<engine::UiSystem>().UpdateLayout();
    // Must follow the layout update, because it measures the canvas: before it, the label and
    // buttons would still describe the old size.
    ShowAccessOptions();
}

// Felt at the next press: the gun reads the option every frame.
void SettingPanel::OnToggleAim(bool on) {
    access_options::StoreSetting(world(), access_options::kToggleAimKey, on);
}

// The battle screen and the health bars repaint from the next frame.
void SettingPanel::OnColourSafe(bool on) {
    access_options::StoreSetting(world(), access_options::kColourSafeKey, on);
}

// From the next sound on.
void SettingPanel::OnCaptions(bool on) {
    access_options::StoreSetting(world(), access_options::kCaptionsKey, on);
}

void SettingPanel::Close() {
    ClosePanel(*this);
}

void SettingPanel::AddMoneyClick() {
    SaveData& save = SaveData::Instance();
    // Added in 64 bits and capped, so a balance near INT_MAX stops there instead of overflowing to
    // a negative one.
    save.SetMoney(
        static_cast<int>(std::min<long long>(static_cast<long long>(save.Money()) + kDebugMoney, INT_MAX)));
}

void SettingPanel::JumpClick() {
    UIController* menu = world().FindObjectOfType<UIController>();
    // Without a menu, or with a menu that has no stage panel, the click does nothing.
    if (auto* stages = menu != nullptr ? dynamic_cast<StagePanel*>(menu->StagePanel.get()) : nullptr) {
        stages->SetUnLockLevel(true);
    }
}

void SettingPanel::ClineClick() {
    DataManager* texts = DataManager::Instance();
    // The answer comes later, when this panel may be gone, so the callback captures the world and
    // not the panel.
    engine::World* w = &world();
    // Everything the player has goes: asked first, as the other things that cannot be taken back are.
    ConfirmPanel::Ask(texts->GetLocalText("3029"), texts->GetLocalText("3030"), [w] {
        // The order matters: the data is cleared and the SaveManager flag is already set by the
        // time the quit is requested.
        SaveData::clinesavedata();
        SaveManager::donsave = true;
        w->RequestQuit();
    });
}

}  // namespace reef
