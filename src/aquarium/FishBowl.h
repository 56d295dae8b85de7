#pragma once
// The fish bowl, home page 0: an aquarium scene of its own behind the menu
// where every caught fish swims, an idle income that waits (up to a cap) to
// be collected, also while the game is closed, three upgrades, feeding by a
// tap on the water, and the sell screen. It keeps the battle's catches: every
// eighth kill and every capture put a fish into the save record at once, and
// back home the fish caught are presented one by one and dropped into the water.
//
// The component sits on the home page's parent, which stays active, so it is
// there for a battle too; its page's TrophyPanel_texture tells it when the
// page is shown. Its scene and its render stations are children in the
// document, moved out of the canvas into the world when it wakes.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/data/ILocalisedLabel.h"
#include "src/fishing/FishBattleHooks.h"
#include "src/ports/ICaptureBowl.h"
#include "src/ports/IResultsFishBowl.h"
#include "src/save/SaveFishData.h"
#include "src/ui/UIBase.h"

namespace reef {

class SaveData;
class show_fish;
class showfishlist;

class FishBowl : public UIBase,
                 public IFishBowlKills,
                 public ICaptureBowl,
                 public IResultsFishBowl,
                 public ILocalisedLabel {
public:
    // Every this many kills put one fish of the last species killed into the bowl.
    static constexpr int kKillsPerFish = 8;
    // Seconds between the caught fish falling into the water.
    static constexpr double kDropInterval = 1.0;
    // Seconds between the pop-ups of the after-battle replay.
    static constexpr double kReplayInterval = 0.5;
    // Seconds an upgrade's sparkle stays.
    static constexpr double kSparkleSeconds = 5.0;

    static FishBowl* Instance() { return instance.get(); }

    // --- the bowl's scene (children in the document, moved into the world) ---
    engine::Ref<engine::Transform> scene;
    engine::Ref<engine::Transform> scene_flower;  // decoration groups, one per capacity level
    engine::Ref<engine::GameObject> addflower_particle;
    engine::Ref<engine::GameObject> food;      // pellet template
    engine::Ref<engine::GameObject> fishFile;  // bowl fish template
    engine::Ref<engine::Camera> sceneCamer;
    engine::Ref<engine::Animator> anima;   // the collect shell
    engine::Ref<engine::Transform> trans;  // the swimming box
    engine::Ref<showfishlist> showfishmodel;
    std::string anmmodel = "Animators/SeaCreature";
    // --- the page ---
    engine::Ref<engine::Button> update1, update2, update3;
    // Pictures of the upgrade buttons: 0-2 each one's own, 3 the unaffordable look.
    std::vector<std::string> updateimg;
    engine::Ref<engine::Button> BgInput;
    engine::Ref<engine::Button> FishBowlManagerbut;
    engine::Ref<engine::Text> FishBowlManagerText;
    engine::Ref<engine::Button> getmoneybut;   // the first-time collect hint
    engine::Ref<engine::Button> getmoneybut2;  // the collect button
    engine::Ref<engine::Text> money;           // income waiting
    engine::Ref<engine::Text> illtext;         // collection progress
    engine::Ref<engine::GameObject> canttouch1, canttouch2, canttouch3;
    engine::Ref<engine::Text> lever1, lever2, lever3;
    engine::Ref<engine::Text> UsetMoney1, UsetMoney2, UsetMoney3;
    engine::Ref<engine::Text> Data1, Data2, Data3;
    engine::Ref<engine::GameObject> showlever1, showlever2, showlever3;
    engine::Ref<engine::GameObject> maxlever1, maxlever2, maxlever3;
    engine::Ref<engine::ParticleSystem> partic1, partic2, partic3;
    engine::Ref<engine::Text> getmoney;          // income an hour
    engine::Ref<engine::Text> fishnumber;        // fish kept / capacity
    engine::Ref<engine::GameObject> getfishanm;  // the caught-fish pop-up template
    // Where the catalogue of every species opens from (home page 4).
    engine::Ref<engine::Button> catalogue;

    // --- run time ---
    std::vector<engine::Ref<show_fish>> fishlist;  // fish swimming in the scene
    std::vector<int> showgetfishidlist;            // species caught this battle, for the replay
    std::vector<int> showgetfishidlist2;           // species waiting for the caught-fish panel
    std::vector<int> showgetfishidlist3;           // serials waiting to drop into the water
    std::vector<int> hasmoney;                     // per upgrade: 1 affordable, 0 not, -1 not known yet
    std::vector<int> addnewfishlist;  // indices into the save's fish of fish not in the scene yet
    int maxfish = 0;
    int addval = 0;
    int maxmoney = 0;
    double nowaddhow = 0;
    int count = 0;
    int levelmoney = 0;

    // --- the battle's side (IFishBowlKills, ICaptureBowl) ---
    void getfish(int fishid) override;
    void getfish_(int fishid, bool notthis) override;
    // --- the results' side (IResultsFishBowl) ---
    void winshowgetfish() override;
    void GetTrophy(int trophyId) override;

    // --- the page (TrophyPanel_texture) ---
    void enable();
    void disable();
    void update();
    bool shown() const { return shown_; }

    // The first saved fish with that serial, or null.
    static SaveFishData* GetFishDataById(int id);
    // Puts saved fish `id` (its serial) into the scene; a new one drops in.
    void addfish(int id, bool isnewfish);
    // Takes every fish with that serial out of the scene.
    void deletefish(int id);
    // Places the fish waiting in addnewfishlist, stopping at a species caught this battle.
    void addnextfish();
    // The caught fish fall into the water one by one (after the caught-fish panels).
    void StartDropIn();
    void addfood(int type);
    void renew();
    void renewilltext();
    void CumulativeMoney();

    // --- buttons ---
    void update1_();
    void update2_();
    void update3_();
    void BGinput();
    void opengetmoneypanel();
    void OpenManager();
    void OpenCatalogue();

    // A change of language writes the page's texts again.
    void SetLocalisedText(const std::string& text) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void Reflect(engine::TypeBuilder<FishBowl>& type);

private:
    static inline engine::Ref<FishBowl> instance;

    struct UpgradeView {
        int* level;
        engine::Button* button;
        engine::GameObject* overlay;
        engine::Text* lever;
        engine::Text* price;
        engine::GameObject* showlever;
        engine::GameObject* maxlever;
        engine::ParticleSystem* sparkle;
    };
    UpgradeView Upgrade(int index);
    void Upgrade_(int index);
    void GrowDecorations(int level);
    void loadscene();
    // Moves a subtree of the document out of the canvas into the world, where it keeps its own scale.
    void MoveIntoWorld(engine::Transform* part);
    void RaisePopups();
    void ShowCatch(int fishid);
    void Initialise();
    void OnSaveChanged(SaveData& record, const std::string& property);
    // The rules' numbers (capacity, efficiency, cap, income an hour) from the save's levels and fish.
    void ReadRules();
    engine::Routine Replay(std::vector<int> species);
    engine::Routine addnextfishend();

    bool initialised_ = false;
    bool shown_ = false;
    bool listening_ = false;
};

}  // namespace reef
