/*
 * Wires three buttons: one pops this panel, one pushes the settings, one asks the battle panel
 * about leaving. Awake wires them, and each entry decides afresh whether the settings button
 * shows. The panel is popped by its object's name, so that name must match the one UIManager knows
 * it by.
 */
#include "src/ui/PausePanel.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "src/core/AudioManager.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/UIManager.h"

namespace reef {

namespace {

// Whether a panel's template ships: a button that opens nothing is not shown.
bool TemplateExists(engine::World& world, UIPanelType type) {
    // A null resource source, or one that is not engine::Resources, counts as no template, so the
    // button is hidden.
    auto* resources = dynamic_cast<engine::Resources*>(world.resources());
    return resources != nullptr && !resources->Locate(UIPanelTemplatePath(type)).empty();
}

}  // namespace

void PausePanel::Reflect(engine::TypeBuilder<PausePanel>& t) {
    t.Base<UIBase>()
        .Field("btn_Resume", &PausePanel::btn_Resume)
        .Field("btn_Setting", &PausePanel::btn_Setting)
        .Field("btn_Home", &PausePanel::btn_Home);
}

void PausePanel::Awake() {
    UIBase::Awake();
    engine::Ref<PausePanel> self(this);
    // Missing buttons are skipped; the listener looks the panel up at click time, as it may be
    // gone by then.
    auto wire = [self](const engine::Ref<engine::Button>& button, void (PausePanel::*action)()) {
        if (engine::Button* b = button.get()) {
            b->onClick.AddListener([self, action] {
                if (PausePanel* panel = self.get()) {
                    (panel->*action)();
                }
            });
        }
    };
    wire(btn_Resume, &PausePanel::Resume);
    wire(btn_Setting, &PausePanel::OpenSettings);
    wire(btn_Home, &PausePanel::GoHome);
}

void PausePanel::OnEnter() {
    UIBase::OnEnter();
    if (engine::Button* settings = btn_Setting.get()) {
        settings->gameObject()->SetActive(TemplateExists(world(), UIPanelType::Setting));
    }
}

void PausePanel::Resume() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PopPanel(gameObject()->name());
}

void PausePanel::OpenSettings() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PushPanel(UIPanelType::Setting);
}

void PausePanel::GoHome() {
    engine::Ref<PausePanel> self(this);
    // The pop is handed over as a callback, so this panel stays until BattlePanel runs it, and may
    // be gone by then.
    BattlePanel::AskToLeave([self] {
        if (PausePanel* panel = self.get()) {
            UIManager::Instance()->PopPanel(panel->gameObject()->name());
        }
    });
}

}  // namespace reef
