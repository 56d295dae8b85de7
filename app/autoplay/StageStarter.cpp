#include "app/autoplay/StageStarter.h"

#include "engine/core/Log.h"
#include "src/data/MyData.h"
#include "src/data/WeaponType.h"
#include "src/game/GameManager.h"
#include "src/save/SaveData.h"

namespace reef::autoplay {

std::optional<std::string> StageSceneName(int stage) {
    if (!MyData::IsLoaded()) {
        MyData::InitMyData();
    }
    const MySceneData* row = MyData::GetSceneDataByID(stage);
    if (row == nullptr) {
        engine::log::Error("--stage {}: Datas/ScendData has no row with that id", stage);
        return std::nullopt;
    }
    return "场景" + std::to_string(row->Scene);
}

int StageWeapon(const SaveData* save) {
    constexpr int kFirstGun = 1;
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
    if (!type || *type == WeaponType::BULLET) {
        engine::log::Warning("the save selects weapon {} of type \"{}\", which is not a gun; using gun {}",
                             save->nowSelectWeapon, row->Type, kFirstGun);
        return kFirstGun;
    }
    return save->nowSelectWeapon;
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
    GameManager* gm = world.FindObjectOfType<GameManager>(true);
    if (gm == nullptr) {
        engine::log::Error("stage {}: scene \"{}\" has no GameManager", stage, *scene);
        return std::nullopt;
    }
    StageStart start{stage, StageWeapon(&SaveData::Instance()), *scene};
    gm->SetNowLevel(stage);
    gm->gameState = GameState::Battle;
    gm->InitPlayerController(start.weaponId);
    if (engine::IResourceProvider* resources = world.resources()) {
        if (engine::GameObject* hud = resources->LoadPrefab(kHudPrefab)) {
            world.Instantiate(hud);
        } else {
            engine::log::Warning("stage {}: no battle HUD (\"{}\" did not load); playing without it", stage,
                                 kHudPrefab);
        }
    }
    engine::log::Info("stage {} started in scene \"{}\" with weapon {}", stage, *scene, start.weaponId);
    return start;
}

}  // namespace reef::autoplay
