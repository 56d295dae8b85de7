#pragma once
// The battle panel until the full battle screen lands: pushed at stage start,
// it shows the plain battle HUD ("Prefabs/UI/BattleHud") as a canvas of its
// own while it is open, and hides it when it closes.

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "src/ui/UIBase.h"

namespace reef {

class BattleHudPanel : public UIBase {
public:
    static constexpr const char* kHudTemplate = "Prefabs/UI/BattleHud";

    void OnEnter() override;
    void OnExit() override;
    void OnDestroy() override;

    engine::GameObject* hud() const { return hud_.get(); }

    static void Reflect(engine::TypeBuilder<BattleHudPanel>& t) { t.Base<UIBase>(); }

private:
    engine::Ref<engine::GameObject> hud_;
};

}  // namespace reef
