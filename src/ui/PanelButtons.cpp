/*
 * Plays the click sound and pops a panel by its object's name, either directly or from a button's
 * listener.
 */
#include "src/ui/PanelButtons.h"

#include "engine/core/GameObject.h"
#include "src/core/AudioManager.h"
#include "src/ui/UIBase.h"
#include "src/ui/UIManager.h"

namespace reef {

void ClosePanel(UIBase& panel) {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PopPanel(panel.gameObject()->name());
}

void ClosesPanel(engine::Button* button, UIBase* panel) {
    if (button == nullptr) {
        return;
    }
    // The button may outlive the panel, so the Ref is checked at click time.
    button->onClick.AddListener([self = engine::Ref<UIBase>(panel)] {
        if (self.alive()) {
            ClosePanel(*self);
        }
    });
}

}  // namespace reef
