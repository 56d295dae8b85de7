#pragma once
// A question before something the player cannot take back (leaving a battle, quitting the
// game): a message, the action's own button and 取消. Nothing moves behind it while it is
// open; Esc answers no.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class ConfirmPanel : public UIBase {
public:
    // --- set in the template ---
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Text> yesLabel;
    engine::Ref<engine::Button> btn_Yes;
    engine::Ref<engine::Button> btn_No;

    // Opens the question over the panel stack; the panel closes before either answer runs.
    static void Ask(std::string text, std::string yesText, std::function<void()> onYes,
                    std::function<void()> onNo = {});
    // The open question, if it is the top panel.
    static ConfirmPanel* Open();

    void Answer(bool yes);

    void Awake() override;

    static void Reflect(engine::TypeBuilder<ConfirmPanel>& t);

private:
    std::function<void()> onYes_;
    std::function<void()> onNo_;
};

}  // namespace reef
