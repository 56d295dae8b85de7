#include "src/ui/BattleHudPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace reef {

void BattleHudPanel::OnEnter() {
    UIBase::OnEnter();
    if (!hud_.alive()) {
        engine::IResourceProvider* resources = world().resources();
        engine::GameObject* prefab = resources != nullptr ? resources->LoadPrefab(kHudTemplate) : nullptr;
        if (prefab == nullptr) {
            engine::log::Error("BattleHudPanel: 战斗界面模板 {} 不存在", kHudTemplate);
            return;
        }
        // A root canvas of its own: the HUD lays itself out over the whole screen.
        hud_ = world().Instantiate(prefab);
        // Like the menu it belongs to, it outlives the stage scene reloads.
        world().DontDestroyOnLoad(hud_.get());
    }
    hud_->SetActive(true);
}

void BattleHudPanel::OnExit() {
    UIBase::OnExit();
    if (engine::GameObject* go = hud_.get()) {
        go->SetActive(false);
    }
}

void BattleHudPanel::OnDestroy() {
    if (engine::GameObject* go = hud_.get()) {
        world().Destroy(go);
    }
}

}  // namespace reef
