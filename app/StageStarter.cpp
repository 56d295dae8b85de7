#include "app/StageStarter.h"

#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serializer.h"
#include "engine/io/Environment.h"
#include "src/GameTypes.h"
#include "src/data/MyData.h"
#include "src/data/WeaponType.h"
#include "src/game/GameManager.h"
#include "src/ports/Ports.h"
#include "src/replay/ReplayRecorder.h"
#include "src/save/SaveCodec.h"
#include "src/save/SaveData.h"
#include "src/save/SaveManager.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/StagePanel.h"
#include "src/ui/UIManager.h"
#include "src/ui/UIPanelType.h"

namespace reef::app {

namespace {

// Frames the stage scene behind the home screen may take to come in.
constexpr int kBehindSceneFrames = 50;

// After the home scene loaded: the played stage stays the current one, with
// its scene behind the menu, as after a stage started from the menu (when the
// save has reached it; else the menu's own pick stands); then the
// game's own steps after the reload run (`uncovering`) once that scene's game
// manager is live.
engine::Routine SettleAtHome(engine::World* world, std::string home, int stage,
                             std::function<void()> uncovering) {
    co_await engine::NextFrame();
    StagePanel* stages = StagePanel::Instance.get();
    if (stages == nullptr || world->scenes().activeSceneName() != home) {
        engine::log::Error("after stage {}: the home scene \"{}\" did not come up", stage, home);
    } else if (const int next = SaveData::Instance().CompleteLevel + 1; stage > next) {
        // The stage list pulls back to the next stage to clear: a stage the
        // save has not reached yet cannot stay on show.
        engine::log::Info("after stage {}: the home screen shows stage {}, the next one the save has open",
                          stage, next);
    } else {
        // The menu picked its stage from the save while it woke; the stage
        // scene it asked for loads at the end of this frame, so it is still
        // time to ask for the played one instead.
        stages->ShowStageBehind(stage);
        stages->SnapListTo(stage);
        stages->onloadend();
    }
    GameManager* gm = nullptr;
    for (int i = 0; i < kBehindSceneFrames && gm == nullptr; ++i) {
        co_await engine::NextFrame();
        gm = world->FindObjectOfType<GameManager>();
    }
    if (gm == nullptr) {
        engine::log::Error("after stage {}: no stage scene came in behind the home screen", stage);
        co_return;
    }
    if (uncovering) {
        uncovering();
    }
}

// The menu's side while a stage runs on the bare canvas: the results panels'
// way back to the home screen loads the home scene as a fresh start does,
// once, at the end of the frame, so no click handler or panel routine is
// still running on the canvas it removes. The coins go to the save as the
// stand-in's do (IMainMenu::AddMoney is not overridden).
class HomeReturn final : public engine::Component, public IMainMenu, public IStagePanel {
public:
    ~HomeReturn() override { Uninstall(); }

    void Awake() override {
        InstallPort<IMainMenu>(world(), this);
        InstallPort<IStagePanel>(world(), this);
    }
    void OnDestroy() override { Uninstall(); }

    // The victory panel brings the menu bar back once the reward is collected
    // (it also shows the stage list as it opens, which is no way out yet).
    void ShowDownPanel(float /*seconds*/) override { GoHome({}, {}); }

    // Giving up, or a gun that could not be made: the game leaves the stage
    // through this reload and expects the home screen after it.
    void ReloadStageScene(std::function<void()> covered, std::function<void()> uncovering) override {
        GoHome(std::move(covered), std::move(uncovering));
    }

private:
    void Uninstall() {
        UninstallPort<IMainMenu>(world(), this);
        UninstallPort<IStagePanel>(world(), this);
    }

    void GoHome(std::function<void()> covered, std::function<void()> uncovering) {
        if (leaving_) {
            return;
        }
        leaving_ = true;
        engine::World& w = world();
        const int stage = StagePanel::NowLevel();
        std::string home = HomeSceneName(w.Service<engine::Environment>().settings);
        engine::log::Info("stage {} over: back to the home screen (\"{}\")", stage, home);
        // Not owned by this component: it lives on after the canvas is gone.
        w.routines().Start(Leave(&w, gameObject(), home, stage, std::move(covered), std::move(uncovering)));
    }

    static engine::Routine Leave(engine::World* world, engine::Ref<engine::GameObject> canvas,
                                 std::string home, int stage, std::function<void()> covered,
                                 std::function<void()> uncovering) {
        co_await engine::WaitForEndOfFrame();
        if (covered) {
            covered();
        }
        // The menu brings its own canvas and pop-up stack; this one goes in
        // the destroy queue just before the scene switch of this frame.
        if (engine::GameObject* go = canvas.get()) {
            world->Destroy(go);
        }
        // The menu's save keeper starts a new record when it finds no save
        // file, as on a first start; a run that began without the menu may
        // have none yet, and the coins and progress of this stage would go.
        if (!SaveManager::Save()) {
            engine::log::Warning("after stage {}: the save could not be written before the home screen",
                                 stage);
        }
        world->scenes().LoadScene(home);
        world->routines().Start(SettleAtHome(world, std::move(home), stage, std::move(uncovering)));
    }

    bool leaving_ = false;
};

}  // namespace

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

UIManager* BattleScreenStack(engine::World& world) {
    if (world.Find(UIManager::kCanvasPath) == nullptr) {
        // Scaled like the menu canvas, so the panels lay out as they do over the menu.
        const engine::Json stretch = {
            {"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
        engine::Json components = {stretch,
                                   {{"type", "Canvas"}},
                                   {{"type", "CanvasScaler"},
                                    {"uiScaleMode", "scaleWithScreenSize"},
                                    {"referenceResolution", {1280, 720}},
                                    {"matchWidthOrHeight", 0.5},
                                    {"screenMatchMode", "expand"}},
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
        if (engine::GameObject* made = world.InstantiateDocument(canvas, nullptr, "battle screen canvas")) {
            // No menu behind this stage: the way back to it goes through the canvas.
            made->AddComponent<HomeReturn>();
        }
    }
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
    GameManager* gm = world.FindObjectOfType<GameManager>(true);
    if (gm == nullptr) {
        engine::log::Error("stage {}: scene \"{}\" has no GameManager", stage, *scene);
        return std::nullopt;
    }
    UIManager* panels = BattleScreenStack(world);
    // A live menu steps aside as its play button has it do.
    StagePanel::MakeWayForBattle(world);
    StageStart start{stage, StageWeapon(&SaveData::Instance()), *scene};
    gm->SetNowLevel(stage);
    gm->InitPlayerController(start.weaponId);
    panels->PushPanel(UIPanelType::BattlePanel);
    if (BattlePanel::Instance() == nullptr) {
        engine::log::Error("stage {}: the battle screen (\"{}\") did not open", stage,
                           UIPanelTemplatePath(UIPanelType::BattlePanel));
        return std::nullopt;
    }
    gm->gameState = GameState::Battle;
    engine::log::Info("stage {} started in scene \"{}\" with weapon {}", stage, *scene, start.weaponId);
    return start;
}

std::optional<StageStart> StageStarter::StartRecorded(engine::World& world, int stage) {
    // The record as the battle starts from it, made now when there is none yet (a first start:
    // whatever making it draws is drawn before the seed), and taken before the battle screen
    // opening with the stage marks the species it introduces.
    std::string save = SaveCodec::ToText(SaveData::Instance());
    ReplayRecorder& recorder = ReplayRecorder::Of(world);
    const uint32_t seed = recorder.NextSeed();
    world.random().InitState(seed);
    std::optional<StageStart> started = Start(world, stage);
    if (started) {
        recorder.Begin(stage, seed, ReplayStart::Stage, std::move(save));
    }
    return started;
}

}  // namespace reef::app
