// The stage selection on the menu canvas, with small stage scenes (a game
// manager and its camera) and weapon templates that record what they are given.

#include <chrono>
#include <string>

#include "UiPanelFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/data/MyData.h"
#include "src/game/GameManager.h"
#include "src/game/IPlayerWeapon.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData2.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/LevelItem.h"
#include "src/ui/StagePanel.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"
#include "tests/support/FakeWeapon.h"

namespace reef::test {
namespace {

// Gives the tests a menu whose stage list loads a scene behind it for the stage it rests on. The
// usual order is to fill the save, call OpenMenu, which reads it, and then move the list with
// SnapTo or click a widget and let frames run.
class StagePanelTest : public UiPanelFixture {
protected:
    StagePanelTest() {
        engine::RegisterRenderTypes(world.registry());
        // Component types are created by name from the templates and scenes, so they have to be
        // registered before OpenMenu instantiates anything.
        world.registry().Add<GameManager>("GameManager");
        // Play pushes the battle screen.
        world.registry().Add<BattlePanel>("BattlePanel");
        world.registry().Add<FakeWeapon>("FakeWeapon");
        GameManager::SetCarriedLevel(0);
        // The tables are shared between tests and ChapterTexts edits a row in place, so they are
        // dropped and loaded afresh from the test resources.
        MyData::Unload();
        EXPECT_TRUE(MyData::InitMyData(resources).ok());
    }
    ~StagePanelTest() override {
        MyData::Unload();
        GameManager::SetCarriedLevel(0);
    }

    // The menu canvas with its black overlay, the menu controller and the stage panel as home panel 1.
    void OpenMenu() {
        engine::Json stretch = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}};
        // The order of list_HomePanel matters: the stage panel's bg is entry 1, and h0, which
        // starts inactive, only fills entry 0. The paths are relative to UICanvas and have to
        // match the children below.
        engine::Json doc = {
            {"name", "UICanvas"},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Canvas"}},
              {{"type", "UIManager"}},
              {{"type", "UIController"},
               {"list_HomePanel", {"bg/h0", "bg/Homes/StagePanel/bg"}},
               {"blackBg", "bg/BlackBg"}}}},
            {"children",
             {{{"name", "bg"},
               {"components", {stretch}},
               {"children",
                {{{"name", "h0"}, {"active", false}, {"components", {stretch}}},
                 {{"name", "Homes"},
                  {"components", {stretch}},
                  {"children", {{{"prefab", "Prefabs/UI/StagePanel"}, {"name", "StagePanel"}}}}},
                 {{"name", "PopPanel"}, {"components", {stretch}}},
                 {{"name", "BlackBg"},
                  {"components",
                   {stretch, {{"type", "Image"}, {"color", "#00000000"}, {"raycastTarget", false}}}}}}}}}}};
        world.InstantiateDocument(doc, nullptr, "test menu");
        Frames(2);  // the first stage scene comes in at the end of the first frame
        panel = StagePanel::Instance.get();
        ASSERT_NE(panel, nullptr);
        list = panel->listView2.get();
        ASSERT_NE(list, nullptr);
    }
    // Runs frames until the list rests and no scene switch is running (at most ten seconds).
    void Settle() {
        // A step is 0.02 seconds, so 500 of them make the ten seconds. The cap is there so that a
        // list or a switch that does not come to rest cannot hang the test.
        for (int i = 0; i < 500 && (list->isSnapping() || panel->switching()); ++i) {
            Frames(1);
        }
        Frames(1);
    }
    void SnapTo(int64_t index) {
        list->SetSnapTargetItemIndex(index);
        Settle();
    }
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = world.Find(path);
        auto* text = go != nullptr ? go->GetComponent<engine::Text>() : nullptr;
        // A missing object or label gives a text that no expected value equals, so the check fails
        // readably instead of crashing.
        return text != nullptr ? text->text() : "<none>";
    }
    float Black() { return world.Find("UICanvas/bg/BlackBg")->GetComponent<engine::Image>()->alpha(); }
    // Looked up on each call because loading a stage scene replaces the manager; a pointer kept
    // across a switch would dangle.
    GameManager* Manager() { return world.FindObjectOfType<GameManager>(); }

    static constexpr const char* kContent = "UICanvas/bg/Homes/StagePanel/bg/content/";
    StagePanel* panel = nullptr;
    engine::ListView* list = nullptr;
};

TEST_F(StagePanelTest, UnlockRuleKeepsTheListWithinTheNextStage) {
    SaveData::Instance().CompleteLevel = 4;
    OpenMenu();
    // With stage 4 completed the menu opens on the next one, 5, which is also the highest the list
    // accepts.
    EXPECT_EQ(StagePanel::NowLevel(), 5);
    EXPECT_EQ(list->CurSnapNearestItemIndex(), 5);
    EXPECT_EQ(world.scenes().activeSceneName(), "场景1");

    // Stage 9 is past the limit, so the list is pulled back to 5 and the chosen stage stays as it
    // was.
    SnapTo(9);
    EXPECT_EQ(list->CurSnapNearestItemIndex(), 5);
    EXPECT_EQ(StagePanel::NowLevel(), 5);
    // The stages past the next one show a lock instead of their number; the rest their number.
    Frames(1);
    for (engine::ListViewItem* item : list->ShownItems()) {
        auto* entry = item->gameObject()->GetComponent<LevelItem>();
        EXPECT_EQ(entry->locked(), item->itemIndex() > 5) << item->itemIndex();
        EXPECT_EQ(entry->lockMark->activeSelf(), item->itemIndex() > 5) << item->itemIndex();
    }

    SnapTo(3);
    EXPECT_EQ(StagePanel::NowLevel(), 3);
    EXPECT_EQ(Manager()->NowLevel(), 3);  // the stage scene's game manager was reloaded with it
    EXPECT_EQ(Black(), 0.0f);

    // Lifts the limit, so stage 25 can be reached although only 4 are completed.
    panel->SetUnLockLevel(true);
    SnapTo(25);
    EXPECT_EQ(StagePanel::NowLevel(), 25);
    EXPECT_EQ(world.scenes().activeSceneName(), "场景" + std::to_string(MyData::GetSceneDataByID(25)->Scene));
    EXPECT_EQ(TextAt(std::string(kContent) + "BlackBg/Chapter/sea1"),
              "第" + std::to_string(MyData::GetSceneDataByID(25)->Chapter) + "章");
}

TEST_F(StagePanelTest, EntryZeroHasNoStageAndChangesNothing) {
    SaveData::Instance().CompleteLevel = 2;
    SaveData::Instance().strength = 10;
    // A stamp of now means no point can grow back, so a strength of 10 at the end proves that Play
    // took nothing.
    SaveData::Instance().lastgetstrength = Now();
    OpenMenu();
    const std::string scene = world.scenes().activeSceneName();
    SnapTo(0);
    EXPECT_EQ(list->CurSnapNearestItemIndex(), 0);
    EXPECT_EQ(StagePanel::NowLevel(), 3);
    EXPECT_EQ(world.scenes().activeSceneName(), scene);
    EXPECT_EQ(Black(), 0.0f);
    // Its entry shows nothing.
    engine::ListViewItem* entry = list->GetShownItemByItemIndex(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->gameObject()->GetComponent<LevelItem>()->mContentRootObj->activeSelf());

    ASSERT_TRUE(Click(std::string(kContent) + "BlackBg/btn_Play"));
    Frames(2);
    EXPECT_EQ(SaveData::Instance().strength, 10);
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
    EXPECT_EQ(Manager()->gameState, GameState::Menu);
}

TEST_F(StagePanelTest, EntriesFadeWithDistanceAndTheSnappedOneSpins) {
    // The points fit 1 - |distance| / 500 with a floor of 0.2: 250 gives 0.5 on either side, 400
    // gives exactly 0.2 and 1000 stays there.
    const struct {
        float distance;
        float fade;
    } cases[] = {{0, 1.0f}, {250, 0.5f}, {-250, 0.5f}, {400, 0.2f}, {1000, 0.2f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(StagePanel::FadeFor(c.distance), c.fade) << c.distance;
    }
    OpenMenu();
    for (engine::ListViewItem* item : list->ShownItems()) {
        auto* entry = item->gameObject()->GetComponent<LevelItem>();
        const float t = StagePanel::FadeFor(item->distanceWithViewPortSnapCenter());
        EXPECT_NEAR(entry->mContentRootObj->transform()->localScale().x, t, 1e-4) << item->itemIndex();
    }
    engine::Transform* bg =
        list->GetShownItemByItemIndex(1)->gameObject()->GetComponent<LevelItem>()->bg.get();
    const float before = bg->localEulerAngles().z;
    Frames(10);
    // 18 degrees a second, clockwise: 3.6 degrees in ten steps.
    float turned = before - bg->localEulerAngles().z;
    // Angles wrap at 360. A turn from 1.0 to 357.4 gives -356.4, and adding 360 before the
    // remainder brings back 3.6; without a wrap the added 360 drops out again.
    turned = std::fmod(turned + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 3.6f, 0.05f);
}

TEST_F(StagePanelTest, ChapterTexts) {
    // The pairs fit 20 minus the remainder by 20: 37 leaves 17 and gives 3, while 20 leaves 0 and
    // gives a full 20 again.
    const struct {
        int highestStarred;
        int left;
    } cases[] = {{0, 20}, {20, 20}, {37, 3}, {39, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(StagePanel::StagesToNextScene(c.highestStarred), c.left) << c.highestStarred;
    }
    SaveData2::Instance().SetLevelStarCount(37, 2);
    // A row with no sea name.
    auto* row = const_cast<MySceneData*>(MyData::GetSceneDataByID(1));
    // The table hands out const rows; the cast lets the test blank the name in place, which has to
    // happen before OpenMenu reads it.
    row->Sea.clear();
    OpenMenu();
    EXPECT_EQ(TextAt(std::string(kContent) + "BlackBg/zhangjie"), "还有3关解锁新场景 >>");
    EXPECT_EQ(TextAt(std::string(kContent) + "BlackBg/Chapter/sea2"), "未知海域");
    EXPECT_EQ(TextAt(std::string(kContent) + "BlackBg/Chapter/sea1"),
              "第" + std::to_string(row->Chapter) + "章");
}

TEST_F(StagePanelTest, WeaponButtonsStepThroughOwnedGunsWithoutWrapping) {
    SaveData& save = SaveData::Instance();
    save.List_WeaponGot.AddRange({1, 2, 3});
    save.nowSelectWeapon = 1;
    OpenMenu();
    const std::string caption = std::string(kContent) + "WeaponCard/WeaponCount";
    const std::string left = std::string(kContent) + "WeaponCard/btn_Left";
    const std::string right = std::string(kContent) + "WeaponCard/btn_Right";
    EXPECT_EQ(TextAt(caption), "My Gun 1/3");
    EXPECT_TRUE(world.Find(std::string(kContent) + "WeaponCard/Models/SR01") != nullptr);

    // Previous on the first only flashes the caption.
    ASSERT_TRUE(Click(left));
    // After 5 steps the caption is still visible and after 40 more its alpha is 0, while the
    // selected gun has not changed.
    Frames(5);
    EXPECT_EQ(save.nowSelectWeapon, 1);
    EXPECT_GT(world.Find(caption)->GetComponent<engine::Text>()->alpha(), 0.0f);
    Frames(40);
    EXPECT_EQ(world.Find(caption)->GetComponent<engine::Text>()->alpha(), 0.0f);

    // The rows run in sequence and each starts from the selection the last one left: the second
    // press of right at 3 stays at 3 instead of wrapping to 1.
    const struct {
        const std::string& button;
        int selected;
        const char* shown;
    } steps[] = {{right, 2, "My Gun 2/3"},
                 {right, 3, "My Gun 3/3"},
                 {right, 3, "My Gun 3/3"},
                 {left, 2, "My Gun 2/3"}};
    for (const auto& s : steps) {
        ASSERT_TRUE(Click(s.button));
        Frames(1);
        EXPECT_EQ(save.nowSelectWeapon, s.selected) << s.shown;
        EXPECT_EQ(TextAt(caption), s.shown);
    }
    EXPECT_TRUE(world.Find(std::string(kContent) + "WeaponCard/Models/SR02") != nullptr);
    EXPECT_EQ(world.Find(std::string(kContent) + "WeaponCard/Models/SR01"), nullptr);
}

TEST_F(StagePanelTest, WeaponButtonsIgnoreAnUnownedSelectionAndSkipMissingRows) {
    SaveData& save = SaveData::Instance();
    save.List_WeaponGot.Clear();
    save.nowSelectWeapon = 0;  // a new save
    OpenMenu();
    const std::string content = kContent;
    EXPECT_EQ(TextAt(content + "WeaponCard/WeaponCount"), "My Gun 0/0");
    // Selection 0 is not among the owned guns, so there is no position to step from and both
    // buttons leave it alone.
    for (const char* button : {"WeaponCard/btn_Left", "WeaponCard/btn_Right"}) {
        ASSERT_TRUE(Click(content + button));
        Frames(1);
        EXPECT_EQ(save.nowSelectWeapon, 0) << button;
    }
    // 999 is owned but has no table row. Stepping right from 1 finds nothing to show there, so the
    // selection stays on 1 and the id is logged.
    save.List_WeaponGot.AddRange({1, 999});
    panel->SelectWeapon(1);
    engine::LogCapture logs;
    ASSERT_TRUE(Click(content + "WeaponCard/btn_Right"));
    Frames(1);
    EXPECT_EQ(save.nowSelectWeapon, 1);
    EXPECT_TRUE(logs.Contains("999"));
}

TEST_F(StagePanelTest, PlayNeedsStaminaThenStartsTheStageWithTheSelectedGun) {
    SaveData& save = SaveData::Instance();
    save.List_WeaponGot.AddRange({1, 2});
    save.nowSelectWeapon = 2;
    save.strength = 0;
    save.lastgetstrength = Now();  // no stamina grows back during the test
    OpenMenu();
    const std::string play = std::string(kContent) + "BlackBg/btn_Play";
    ASSERT_TRUE(Click(play));
    Frames(2);
    ASSERT_NE(UIManager::Instance()->Top(), nullptr);
    EXPECT_EQ(UIManager::Instance()->Top()->gameObject()->name(), "GetStrengthPanel(Clone)");
    EXPECT_EQ(Manager()->gameState, GameState::Menu);
    UIManager::Instance()->PopPanel("GetStrengthPanel(Clone)");
    Frames(15);

    save.strength = 20;
    save.lastgetstrength = Now();
    // Seven minutes is part of an interval, too short to add a point before Play takes one, so 20
    // becomes 19.
    save.lastgetstrength.utc -= std::chrono::minutes(7);
    // Holds the manager from before the battle, so its destruction shows that the scene was loaded
    // again even though a new manager takes its place.
    const engine::Ref<GameManager> behind(Manager());
    ASSERT_TRUE(Click(play));
    Frames(2);
    EXPECT_EQ(save.strength, 19);
    // Below the cap the point already growing keeps growing: the seven minutes are kept.
    EXPECT_EQ(Now().SecondsSince(save.lastgetstrength), 7 * 60.0);
    // The battle starts behind a fade to black in a scene loaded for it.
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
    // At 50 steps a second this covers the whole fade, and three more steps leave room for the
    // scene and the panel to arrive.
    Frames(static_cast<int>(StagePanel::kFadeSeconds * 50) + 3);
    EXPECT_FALSE(behind.alive()) << "the stage scene was loaded afresh";
    ASSERT_NE(UIManager::Instance()->Top(), nullptr);
    EXPECT_EQ(UIManager::Instance()->Top()->gameObject()->name(), "BattlePanel(Clone)");
    GameManager* gm = Manager();
    EXPECT_EQ(gm->gameState, GameState::Battle);
    ASSERT_NE(gm->nowWeapon.get(), nullptr);
    EXPECT_EQ(gm->nowWeapon->WeaponId(), 2);
    EXPECT_FALSE(world.Find("UICanvas/bg/Homes/StagePanel/bg") != nullptr);

    // Leaving the stage goes back to the menu behind the black fade.
    gm->FailBackToMain();
    Frames(10);
    EXPECT_GT(Black(), 0.5f);
    // Settle also waits while the panel is switching, so the black has faded out again when it
    // returns.
    Settle();
    EXPECT_EQ(Black(), 0.0f);
    EXPECT_EQ(Manager()->gameState, GameState::Menu);
    EXPECT_TRUE(world.Find("UICanvas/bg/Homes/StagePanel/bg") != nullptr);
    // Failing the stage unlocks nothing: the menu returns to stage 1.
    EXPECT_EQ(StagePanel::NowLevel(), 1);
}

}  // namespace
}  // namespace reef::test
