#pragma once
// The home screen's stage selection: a snapping list of numbered stages (only
// the stages up to the one after the highest completed can be chosen), the
// stage scene loaded behind the menu, the gun taken into battle, the
// collection count, the special-bullet counters and the play button.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/data/ILocalisedLabel.h"
#include "src/data/MySceneData.h"
#include "src/game/GameState.h"
#include "src/ports/IStagePanel.h"
#include "src/save/PList.h"
#include "src/ui/UIBase.h"

namespace reef {

class StartBullet;

class StagePanel : public UIBase, public IStagePanel, public ILocalisedLabel {
public:
    // The live stage panel (empty when none).
    static inline engine::Ref<StagePanel> Instance;

    // Where the snapped entry's start edge sits in the list's viewport, in canvas units.
    static constexpr float kSnapOffset = 188.0f;
    // Entries this far from the snap point or farther keep the smallest fade.
    static constexpr float kFadeDistance = 500.0f;
    static constexpr float kMinFade = 0.2f;
    // The list's length: practically unbounded.
    static constexpr int64_t kEntryCount = 2147483640;
    // Scenes change every this many stages.
    static constexpr int kStagesPerScene = 20;
    static constexpr float kFadeSeconds = 0.5f;

    engine::Ref<engine::Transform> modelContent;
    engine::Ref<engine::ListView> listView2;
    std::vector<engine::Ref<engine::GameObject>> list_WeaponModel;
    engine::Ref<engine::Button> btn_Left;
    engine::Ref<engine::Button> btn_Right;
    engine::Ref<engine::Button> btn_Play;
    engine::Ref<engine::Text> text_WeaponCount;
    bool unLockLevel = false;
    bool isMoving = false;
    engine::Ref<engine::Text> zhangjie;
    engine::Ref<engine::Text> illtext;
    engine::Ref<engine::Text> sea1;
    engine::Ref<engine::Text> sea2;
    engine::Ref<StartBullet> startbullet1;
    engine::Ref<StartBullet> startbullet2;
    engine::Ref<StartBullet> startbullet3;
    int32_t getfreeweapon = -1;
    MySceneData scendDataHid;
    bool AudioText = false;
    float AudioValue = 0;
    // The backdrop that slides out with the menu bar when a battle starts.
    engine::Ref<engine::RectTransform> image_BlackBg;

    void Awake() override;
    void OnEnable() override;
    // The weapon shop grants the first gun while the menu is being built, after this
    // panel was first shown: the gun on show is looked up again once everything is awake.
    void Start() override;
    // A change of language: the chapter, the sea, the progress and the gun names again.
    void SetLocalisedText(const std::string& text) override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnResume() override;

    // The gun model's caption (its child "name") in the player's language.
    void ShowModelName(engine::GameObject& model);
    void SelectWeapon(int index);
    void renewIllustrated();
    void renewbulletnum();
    // Reloads the scene of stage `LevelIndex` behind the black fade.
    void MyLoadScene(int LevelIndex, std::function<void()> onHasFadeIn = {},
                     std::function<void()> onStartFadeOut = {});
    void Getfreeweapon();
    void SetUnLockLevel(bool b) { unLockLevel = b; }
    void RefreshLevelList(int levelid);
    // Rewrites the chapter caption, sea name and chapter progress.
    void onloadend();
    // Makes `level` the current stage and loads its scene behind the menu at the end of this
    // frame, as the menu does when it opens (no row: the stage is set, nothing loads).
    void ShowStageBehind(int level);
    // Puts the stage list on `level` at once, without the snap's glide.
    void SnapListTo(int level);
    // The menu makes way for a battle: its bar slides out and the home page hides.
    static void MakeWayForBattle(engine::World& world);
    void ShowWeaponModelByIndex(int index);

    void btn_PlayClick();
    // Starts stage `level` in a freshly loaded scene, its random source seeded from the
    // recorder (a replay's seed when one is expected): the battle begins two frames on, after
    // the fade to black. False (logged) when the stage has no scene or a switch is running.
    bool PlayStageFresh(int level);
    void btn_LeftClick();
    void btn_RightClick();

    // --- IStagePanel ---
    void ReloadStageScene(std::function<void()> covered, std::function<void()> uncovering) override;
    void OfferFreeWeapon() override { Getfreeweapon(); }

    // The stage row of an entry; null for an id with no stage (0, negative, no table).
    static const MySceneData* StageRow(int64_t id);
    // "场景" followed by the row's scene number.
    static std::string SceneName(const MySceneData& row);
    // The chapter progress number: stages left until the next scene.
    static int StagesToNextScene(int highestStarred);
    // The fade of an entry `distance` units from the snap point.
    static float FadeFor(float distance);

    // The current stage: the game manager's when one lives, else the one carried across loads.
    static int NowLevel();
    static GameState CurrentGameState();
    // Whether a scene switch is running (tests, the bot).
    bool switching() const { return switching_ > 0; }

    static void Reflect(engine::TypeBuilder<StagePanel>& t);

private:
    engine::ListViewItem* OnGetItemByIndex(engine::ListView& list, int64_t index);
    void OnSnapFinished(int64_t index);
    void AddWeapon(PList<int>& list, const PListEventArgs<int>& args);
    void FlashCaption(float holdSeconds);
    void SetLevel(int level);
    engine::Routine FadeSwitch(int level, std::function<void()> onHasFadeIn,
                               std::function<void()> onStartFadeOut);
    engine::Routine PlainSwitch(int level);
    engine::Routine FreshBattle(int level, const MySceneData* row);
    // The battle starts on the stage scene now loaded (the game manager's stage, the gun).
    void BeginBattle(int level);
    void FadeOverlay(float alpha, float seconds);

    bool firstEnable_ = true;
    bool listening_ = false;
    int switching_ = 0;
};

}  // namespace reef
