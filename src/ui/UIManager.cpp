/*
 * Makes one live instance per panel type on demand and runs the open ones as a stack, with
 * keyboard focus following the top. A request goes from type to loaded template, to a clone under
 * the canvas, to the stack. Opening and closing call the panels' enter, pause, resume and exit
 * hooks, then end in a focus sync that Update repeats every frame. While the stack is empty, focus
 * belongs to the home screen.
 */
#include "src/ui/UIManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiSystem.h"

namespace reef {

void UIManager::SetDic(UIPanelType type) {
    auto it = panelObjDict.find(type);
    if (it != panelObjDict.end() && it->second.alive()) {
        return;
    }
    engine::IResourceProvider* resources = world().resources();
    const std::string path = UIPanelTemplatePath(type);
    engine::GameObject* prefab = resources != nullptr ? resources->LoadPrefab(path) : nullptr;
    if (prefab == nullptr) {
        engine::log::Error("panel template does not exist: {}", path);
        return;
    }
    // Assignment, not insertion: an entry whose template has died is still in the map and must be
    // overwritten.
    panelObjDict[type] = prefab;
}

engine::Transform* UIManager::Canvas() {
    // A failed lookup is not remembered, so the canvas is searched for again on the next call, as
    // it is after the object dies.
    if (!canvasTransform.alive()) {
        if (engine::GameObject* go = world().Find(kCanvasPath)) {
            canvasTransform = go->transform();
        }
    }
    return canvasTransform.get();
}

UIBase* UIManager::GetUI(UIPanelType type) const {
    auto it = panelDict.find(type);
    return it != panelDict.end() ? it->second.get() : nullptr;
}

UIBase* UIManager::GetPanel(UIPanelType type) {
    if (UIBase* panel = GetUI(type)) {
        return panel;
    }
    SetDic(type);
    auto it = panelObjDict.find(type);
    if (it == panelObjDict.end() || !it->second.alive()) {
        return nullptr;
    }
    engine::Transform* parent = Canvas();
    if (parent == nullptr) {
        engine::log::Error("panel parent {} not found; panel {} goes at the scene root", kCanvasPath,
                           UIPanelTypeName(type));
    }
    engine::GameObject* copy = world().Instantiate(it->second.get(), parent, false);
    // Panels close themselves by this name ("BattlePanel(Clone)").
    const std::string cloneName = it->second->name() + "(Clone)";
    if (copy->name() != cloneName) {
        copy->SetName(cloneName);
    }
    auto* panel = copy->GetComponent<UIBase>();
    if (panel == nullptr) {
        engine::log::Error("the root of panel template {} has no panel component (UIBase)",
                           UIPanelTemplatePath(type));
        // The clone is dropped before it reaches panelDict, so a later request starts over instead
        // of finding a half-made panel.
        world().Destroy(copy);
        return nullptr;
    }
    panelDict[type] = panel;
    return panel;
}

void UIManager::PruneStack() {
    // A panel whose object was destroyed behind the stack's back leaves no hole.
    std::erase_if(panelStack, [](const engine::Ref<UIBase>& p) { return !p.alive(); });
}

// Pruning first means back() is a live panel, so callers only need to check for null.
UIBase* UIManager::Top() {
    PruneStack();
    return panelStack.empty() ? nullptr : panelStack.back().get();
}

void UIManager::PushPanel(UIPanelType type) {
    if (type == UIPanelType::RefreshTrophyPanel) {
        return;
    }
    // Made before the top is paused, so a missing template leaves the stack as it was.
    UIBase* panel = GetPanel(type);
    if (panel == nullptr) {
        return;
    }
    UIBase* below = Top();
    // Focus is recorded before any hook runs or the scope moves, while it still belongs to the
    // panel below, or to the home screen when there is none.
    SaveFocus(below);
    if (below != nullptr) {
        below->OnPause();
    }
    panel->gameObject()->SetActive(true);
    panel->transform()->SetAsLastSibling();
    // The panel joins the stack only after OnEnter, so a Top() call made inside that hook still
    // returns the panel below.
    panel->OnEnter();
    panelStack.emplace_back(panel);
    SyncFocus();
}

void UIManager::PopPanel(const std::string& name) {
    UIBase* top = Top();
    if (top == nullptr || top->gameObject()->name() != name) {
        return;
    }
    // Popped before OnExit, so the hook already sees the panel below as Top(). Nothing here
    // deactivates the object; hiding it is left to OnExit.
    panelStack.pop_back();
    top->OnExit();
    UIBase* below = Top();
    if (below != nullptr) {
        below->OnResume();
    }
    // The sync comes first because it moves the scope to the panel below and sets its default; the
    // saved widget is then focused over that default.
    SyncFocus();
    RestoreFocus(below);
}

void UIManager::Update() {
    SyncFocus();
}

void UIManager::SaveFocus(UIBase* panel) {
    engine::UiSystem* ui = world().FindService<engine::UiSystem>();
    engine::GameObject* focused = ui != nullptr ? ui->focus().focused() : nullptr;
    if (panel != nullptr) {
        panel->savedFocus = focused;
    } else {
        homeFocus_ = focused;
    }
}

void UIManager::RestoreFocus(UIBase* panel) {
    engine::UiSystem* ui = world().FindService<engine::UiSystem>();
    engine::GameObject* saved = panel != nullptr ? panel->savedFocus.get() : homeFocus_.get();
    // With nothing saved, the default chosen by the sync stands.
    if (ui != nullptr && saved != nullptr) {
        ui->focus().Focus(saved);
    }
}

engine::GameObject* UIManager::HomeDefault() {
    engine::UiSystem* ui = world().FindService<engine::UiSystem>();
    // The last answer is reused while it can still take focus; otherwise all panels are scanned
    // again, skipping those in panelDict, since these are pop-ups.
    if (ui != nullptr && ui->focus().IsFocusable(homeDefault_.get())) {
        return homeDefault_.get();
    }
    // The home panels are panels that were never pushed: the one on show names its first widget.
    homeDefault_.reset();
    for (UIBase* home : world().FindObjectsOfType<UIBase>()) {
        const bool popUp = std::any_of(panelDict.begin(), panelDict.end(),
                                       [home](const auto& entry) { return entry.second.get() == home; });
        if (!popUp && home->defaultFocus.alive() && home->defaultFocus->activeInHierarchy()) {
            homeDefault_ = home->defaultFocus.get();
            break;
        }
    }
    return homeDefault_.get();
}

void UIManager::SyncFocus() {
    engine::UiSystem* ui = world().FindService<engine::UiSystem>();
    if (ui == nullptr) {
        return;
    }
    engine::FocusNavigator& focus = ui->focus();
    UIBase* top = Top();
    // focusOwner_ starts null, which is also what an empty stack gives, so focusSynced_ makes the
    // first sync count as a change. When panel A opens over the home screen, top A differs from
    // null and A's default is set; next frame both are A and only the scope is renewed, leaving
    // the player's focus alone.
    const bool changed = !focusSynced_ || top != focusOwner_.get();
    focusSynced_ = true;
    focusOwner_ = top;
    if (top != nullptr) {
        focus.SetScope(top->gameObject(), !top->SteersKeysItself());
        if (changed) {
            focus.SetDefault(top->defaultFocus.get());
        }
        return;
    }
    // The home screen: the whole menu canvas, whose closed pop-ups are shrunk out of reach.
    engine::Transform* root = transform()->root();
    focus.SetScope(root != nullptr ? root->gameObject() : gameObject(), true);
    // Unlike a panel, the home screen looks for its default again whenever nothing is focused, not
    // just on a change of owner.
    if (changed || focus.focused() == nullptr) {
        focus.SetDefault(HomeDefault());
    }
}

// The panel never enters panelStack here, so PopPanel cannot close it and focus stays with the
// current top.
void UIManager::PushTips(UIPanelType type, bool once) {
    UIBase* panel = GetPanel(type);
    if (panel == nullptr) {
        return;
    }
    panel->gameObject()->SetActive(true);
    if (!once) {
        panel->OnEnter();
    }
}

}  // namespace reef
