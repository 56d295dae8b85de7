#include "src/ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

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
    panelObjDict[type] = prefab;
}

engine::Transform* UIManager::Canvas() {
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
    if (UIBase* top = Top()) {
        top->OnPause();
    }
    panel->gameObject()->SetActive(true);
    panel->transform()->SetAsLastSibling();
    panel->OnEnter();
    panelStack.emplace_back(panel);
}

void UIManager::PopPanel(const std::string& name) {
    UIBase* top = Top();
    if (top == nullptr || top->gameObject()->name() != name) {
        return;
    }
    panelStack.pop_back();
    top->OnExit();
    if (UIBase* below = Top()) {
        below->OnResume();
    }
}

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
