/*
 * Puts a yes/no question on the one panel UIManager keeps for it. Ask loads the texts and both
 * callbacks into that panel and pushes it; a button click goes to Answer, which closes the panel
 * and then runs the chosen callback.
 */
#include "src/ui/ConfirmPanel.h"

#include "engine/core/GameObject.h"
#include "src/core/AudioManager.h"
#include "src/ui/UIManager.h"

namespace reef {

void ConfirmPanel::Reflect(engine::TypeBuilder<ConfirmPanel>& t) {
    t.Base<UIBase>()
        .Field("message", &ConfirmPanel::message)
        .Field("yesLabel", &ConfirmPanel::yesLabel)
        .Field("btn_Yes", &ConfirmPanel::btn_Yes)
        .Field("btn_No", &ConfirmPanel::btn_No);
}

void ConfirmPanel::Ask(std::string text, std::string yesText, std::function<void()> onYes,
                       std::function<void()> onNo) {
    UIManager* panels = UIManager::Instance();
    auto* panel = dynamic_cast<ConfirmPanel*>(panels->GetPanel(UIPanelType::ConfirmPanel));
    if (panel == nullptr) {
        // Without the question's template the action would be either lost or taken unasked:
        // take it, as the game did before it asked.
        if (onYes) {
            onYes();
        }
        return;
    }
    // Both callbacks are replaced on every Ask, so a question without an onNo cannot run the one
    // left by an earlier question.
    panel->onYes_ = std::move(onYes);
    panel->onNo_ = std::move(onNo);
    if (engine::Text* m = panel->message.get()) {
        m->SetText(std::move(text));
    }
    if (engine::Text* y = panel->yesLabel.get()) {
        y->SetText(std::move(yesText));
    }
    panels->PushPanel(UIPanelType::ConfirmPanel);
}

ConfirmPanel* ConfirmPanel::Open() {
    // The cast also gives null when another kind of panel is on top.
    return dynamic_cast<ConfirmPanel*>(UIManager::Instance()->Top());
}

void ConfirmPanel::Awake() {
    UIBase::Awake();
    engine::Ref<ConfirmPanel> self(this);
    if (engine::Button* yes = btn_Yes.get()) {
        yes->onClick.AddListener([self] {
            if (self.alive()) {
                self->Answer(true);
            }
        });
    }
    if (engine::Button* no = btn_No.get()) {
        no->onClick.AddListener([self] {
            if (self.alive()) {
                self->Answer(false);
            }
        });
    }
}

void ConfirmPanel::Answer(bool yes) {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    // Taken before the pop: the answer may ask again, which fills the same panel anew.
    std::function<void()> action = std::move(yes ? onYes_ : onNo_);
    // Both are cleared, so the answer not chosen is released too and a repeated click runs
    // nothing. This must stay ahead of action(), which may store new callbacks here.
    onYes_ = {};
    onNo_ = {};
    UIManager::Instance()->PopPanel(gameObject()->name());
    if (action) {
        action();
    }
}

}  // namespace reef
