#pragma once
// The pop-up panel stack: panels are made on first use from the templates
// "Prefabs/UI/<type name>", kept for the life of the scene, and opened on top
// of a stack whose top is active and whose lower panels are paused.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/core/MonoSingleton.h"
#include "src/ui/UIBase.h"
#include "src/ui/UIPanelType.h"

namespace reef {

class UIManager : public MonoSingleton<UIManager> {
public:
    // The scene object every pop-up panel is placed under.
    static constexpr const char* kCanvasPath = "UICanvas/bg/PopPanel";

    // Loaded templates (owned by the resources).
    std::map<UIPanelType, engine::Ref<engine::GameObject>> panelObjDict;
    // One instance per type, made on first use.
    std::map<UIPanelType, engine::Ref<UIBase>> panelDict;
    // Open panels, bottom first; the last is on top.
    std::vector<engine::Ref<UIBase>> panelStack;
    engine::Ref<engine::Transform> canvasTransform;

    // Opens the panel on top, pausing the one below; RefreshTrophyPanel and a
    // type whose template is missing push nothing.
    void PushPanel(UIPanelType type);
    // Closes the top panel when its object is named `name`; otherwise nothing happens.
    void PopPanel(const std::string& name);
    // Shows a panel beside the stack (toasts): no pausing, no stacking; unless
    // `once` is set its OnEnter runs.
    void PushTips(UIPanelType type, bool once);
    // The panel, made if needed; null (logged) when it cannot be made.
    UIBase* GetPanel(UIPanelType type);
    // The panel when it has been made, else null.
    UIBase* GetUI(UIPanelType type) const;
    // Loads the type's template if it is not loaded yet.
    void SetDic(UIPanelType type);

    // The open panel on top, or null.
    UIBase* Top();

    // Keeps the keyboard's and the pad's focus on the top panel (the home screen when none is
    // open), where it was on that panel when it comes back.
    void Update() override;
    void SyncFocus();

    static void Reflect(engine::TypeBuilder<UIManager>&) {}

private:
    engine::Transform* Canvas();
    void PruneStack();
    // The focused widget as it stands, to be given back when `panel` (null: the home screen) is on top again.
    void SaveFocus(UIBase* panel);
    void RestoreFocus(UIBase* panel);
    // The first focus of the home screen: the default of the home panel on show.
    engine::GameObject* HomeDefault();

    engine::Ref<engine::GameObject> homeFocus_;
    engine::Ref<engine::GameObject> homeDefault_;
    // The panel the focus was last set for; null for the home screen.
    engine::Ref<UIBase> focusOwner_;
    bool focusSynced_ = false;
};

}  // namespace reef
