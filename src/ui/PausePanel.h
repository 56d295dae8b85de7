#pragma once
// The battle's pause (Esc during a battle): the game stands still behind it; resume, the
// settings, or back home (asked first, as the back button asks).

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "src/ui/UIBase.h"

namespace reef {

class PausePanel : public UIBase {
public:
    // --- set in the template ---
    engine::Ref<engine::Button> btn_Resume;
    engine::Ref<engine::Button> btn_Setting;
    engine::Ref<engine::Button> btn_Home;

    void Resume();
    void OpenSettings();
    void GoHome();

    void Awake() override;
    void OnEnter() override;

    static void Reflect(engine::TypeBuilder<PausePanel>& t);
};

}  // namespace reef
