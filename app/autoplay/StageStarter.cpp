/*
 * Turns a stage id into a running battle. Start drives the other functions: it looks up the
 * stage's scene, stores the level, loads the scene, makes sure a UI stack exists, picks the gun,
 * arms the player and opens the battle panel. The order matters, because the level has to be
 * stored before the load, while the game manager can be fetched and set up only after it. The data
 * tables, the save and the panels are shared through static access, so a start changes state that
 * outlives the call.
 */
#include "app/autoplay/StageStarter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/core/Transform.h"
#include "src/data/MyData.h"
#include "src/data/WeaponType.h"
#include "src/game/GameManager.h"
#include "src/save/SaveData.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/StagePanel.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"
#include "src/ui/UIPanelType.h"

namespace reef::autoplay {

std::optional<std::string> StageSceneName(int stage) {
    // The tables are initialised on demand, so the lookup does not depend on an earlier caller
    // having done it.
    if (!MyData::IsLoaded()) {
        MyData::InitMyData();
    }
    const MySceneData* row = MyData::GetSceneDataByID(stage);
    if (row == nullptr) {
        engine::log::Error("--stage {}: Datas/ScendData has no row with that id", stage);
        return std::nullopt;
    }
    // The name is built from the row's Scene column and not from the stage id, so stages with the
    // same Scene value share a scene. A row with Scene 3 gives "场景3" whatever its id.
    return "场景" + std::to_string(row->Scene);
}

int StageWeapon(const SaveData* save) {
    constexpr int kFirstGun = 1;
    // No save or no selection is an ordinary case and falls back silently; the two fallbacks below
    // log a warning, since there the save names something unusable.
    if (save == nullptr || save->nowSelectWeapon <= 0) {
        return kFirstGun;
    }
    const MyWeaponData* row = MyData::GetMyWeaponDataByID(save->nowSelectWeapon);
    if (row == nullptr) {
        engine::log::Warning("the save selects weapon {}, which Datas/WeaponData does not have; using gun {}",
                             save->nowSelectWeapon, kFirstGun);
        return kFirstGun;
    }
    std::optional<WeaponType> type = row->weaponType();
    // A row whose type cannot be determined is handled like ammunition, so both end up with gun 1.
    if (!type || *type == WeaponType::BULLET) {
        engine::log::Warning("the save selects weapon {} of type \"{}\", which is not a gun; using gun {}",
                             save->nowSelectWeapon, row->Type, kFirstGun);
        return kFirstGun;
    }
    return save->nowSelectWeapon;
}

UIManager* BattleScreenStack(engine::World& world) {
    // A canvas already at this path is kept untouched, so a second start builds no second stack.
    if (world.Find(UIManager::kCanvasPath) == nullptr) {
        // Scaled like the menu canvas, so the panels lay out as they do over the menu.
        const engine::Json stretch = {
            {"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
        engine::Json components = {stretch,
                                   {{"type", "Canvas"}},
                                   {{"type", "CanvasScaler"},
                                    {"uiScaleMode", "scaleWithScreenSize"},
                                    {"referenceResolution", {1280, 720}},
                                    {"matchWidthOrHeight", 0.5}},
                                   {{"type", "KeepOnLoad"}}};
        // One manager per world: a stack made before the canvas existed keeps serving.
        if (world.FindObjectOfType<UIManager>(true) == nullptr) {
            components.push_back({{"type", "UIManager"}});
        }
        const engine::Json canvas = {
            {"name", "UICanvas"},
            {"layer", 5},
            {"components", components},
            {"children",
             {{{"name", "bg"},
               {"layer", 5},
               {"components", {stretch}},
               {"children", {{{"name", "PopPanel"}, {"layer", 5}, {"components", {stretch}}}}}}}}};
        world.InstantiateDocument(canvas, nullptr, "battle screen canvas");
    }
    // Fetched last because the manager may have come into being with the canvas just above.
    return UIManager::Instance();
}

std::optional<StageStart> StageStarter::Start(engine::World& world, int stage) {
    std::optional<std::string> scene = StageSceneName(stage);
    if (!scene) {
        return std::nullopt;
    }
    // Read by the new scene's game manager while the scene loads, before its
    // stand spawns the creatures.
    GameManager::SetCarriedLevel(stage);
    if (!world.scenes().LoadSceneNow(*scene)) {
        return std::nullopt;
    }
    // Looked up after the load, so that the manager found can be the one belonging to the new
    // scene.
    GameManager* gm = world.FindObjectOfType<GameManager>(true);
    if (gm == nullptr) {
        engine::log::Error("stage {}: scene \"{}\" has no GameManager", stage, *scene);
        return std::nullopt;
    }
    UIManager* panels = BattleScreenStack(world);
    // A live menu steps aside as its play button has it do.
    if (StagePanel* stages = StagePanel::Instance.get()) {
        if (engine::Transform* home = stages->background()) {
            home->gameObject()->SetActive(false);
        }
    }
    if (UIController* menu = world.FindObjectOfType<UIController>()) {
        menu->HideDownPanel(0.5f);
    }
    StageStart start{stage, StageWeapon(&SaveData::Instance()), *scene};
    // The manager is given the level directly as well, in addition to the carried level set before
    // the load.
    gm->SetNowLevel(stage);
    gm->InitPlayerController(start.weaponId);
    panels->PushPanel(UIPanelType::BattlePanel);
    // PushPanel's outcome is judged by whether a battle panel now exists.
    if (BattlePanel::Instance() == nullptr) {
        engine::log::Error("stage {}: the battle screen (\"{}\") did not open", stage,
                           UIPanelTemplatePath(UIPanelType::BattlePanel));
        return std::nullopt;
    }
    // Set only once the panel is known to be open, so a start that fails above does not put the
    // game into Battle.
    gm->gameState = GameState::Battle;
    engine::log::Info("stage {} started in scene \"{}\" with weapon {}", stage, *scene, start.weaponId);
    return start;
}

}  // namespace reef::autoplay
