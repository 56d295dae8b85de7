/*
 * Fills a component registry with the game's types under the names that documents use, and
 * supplies two small pieces of start-up wiring. Types are added here directly or through the
 * registration function of their own area, all into the one registry passed in. The scene name
 * comes from the settings with a fixed fallback, and the hooks hand save data to the sound and
 * language code without those including each other.
 */
#include "src/GameTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "src/aquarium/AquariumTypes.h"
#include "src/core/GameObjectPool.h"
#include "src/core/RecyclePool.h"
#include "src/core/UIEventListener.h"
#include "src/creatures/CreatureTypes.h"
#include "src/crosspromo/CrossPromoTypes.h"
#include "src/data/DataManager.h"
#include "src/data/Language.h"
#include "src/data/changefount.h"
#include "src/data/mTextAdd.h"
#include "src/fishing/FishingTypes.h"
#include "src/game/GameFlowTypes.h"
#include "src/save/SaveData.h"
#include "src/save/SaveManager.h"
#include "src/save/SaveSoundSettings.h"
#include "src/services/LogServerManager.h"
#include "src/services/tamiroADManager.h"
#include "src/services/tamiroLogManager.h"
#include "src/shooting/BulletTypes.h"
#include "src/shooting/CameraNightVisionManager.h"
#include "src/shooting/ShootingTypes.h"
#include "src/ui/AddMoneyTween.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/ConfirmPanel.h"
#include "src/ui/FailPanel.h"
#include "src/ui/MyBloodUI.h"
#include "src/ui/PausePanel.h"
#include "src/ui/ShowEnemyModel.h"
#include "src/ui/ShowEnemyPanel.h"
#include "src/ui/SidePanelTypes.h"
#include "src/ui/StarCollectionMove.h"
#include "src/ui/SuccessPanel.h"
#include "src/ui/UiGameTypes.h"
#include "src/ui/WeaponShopTypes.h"

namespace reef {

// The string is the key a document looks a type up by, so it has to stay as the documents spell
// it, odd spellings such as "changefount" included. Renaming a class is harmless while its string
// stays the same.
void RegisterGameTypes(engine::ComponentRegistry& registry) {
    registry.Add<GameObjectPool>("GameObjectPool");
    registry.Add<UIEventListener>("UIEventListener");
    registry.Add<DataManager>("DataManager");
    registry.Add<mTextAdd>("mTextAdd");
    registry.Add<changefount>("changefount");
    registry.Add<SaveManager>("SaveManager");
    registry.Add<RecyclePool>("RecyclePool");
    registry.Add<LogServerManager>("LogServerManager");
    registry.Add<tamiroLogManager>("tamiroLogManager");
    registry.Add<tamiroADManager>("tamiroADManager");
    registry.Add<BattlePanel>("BattlePanel");
    registry.Add<CameraNightVisionManager>("CameraNightVisionManager");
    registry.Add<MyBloodUI>("MyBloodUI");
    registry.Add<ShowEnemyModel>("ShowEnemyModel");
    registry.Add<ShowEnemyPanel>("ShowEnemyPanel");
    // These calls add whole groups; a new type of such an area belongs in that area's own
    // function, not in this list.
    engine::RegisterParticleTypes(registry);
    engine::RegisterAudioTypes(registry);
    RegisterCreatureTypes(registry);
    RegisterFishingTypes(registry);
    RegisterAquariumTypes(registry);
    RegisterWeaponTypes(registry);
    RegisterGameFlowTypes(registry);
    RegisterUiGameTypes(registry);
    RegisterWeaponShopTypes(registry);
    RegisterSidePanelTypes(registry);
    RegisterBulletTypes(registry);
    RegisterCrossPromoTypes(registry);
    registry.Add<SuccessPanel>("SuccessPanel");
    registry.Add<FailPanel>("FailPanel");
    registry.Add<PausePanel>("PausePanel");
    registry.Add<ConfirmPanel>("ConfirmPanel");
    registry.Add<AddMoneyTween>("AddMoneyTween");
    registry.Add<StarCollectionMove>("StarCollectionMove");
}

std::string HomeSceneName(const engine::Settings& settings) {
    std::string home = settings.GetString("startScene", "Menu");
    // The default above serves a missing key; a key that is present but set to "" gets through it
    // and is caught here.
    return home.empty() ? "Menu" : home;
}

void InstallGameHooks() {
    SaveSoundSettings::Install();
    // The lambda reads the record on every call, so a language changed later is seen; passing the
    // value itself would freeze the choice made at installation.
    SetPlayerLanguageSource([] { return SaveData::Instance().language; });
}

}  // namespace reef
