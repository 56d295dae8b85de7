// The battle screen: goal marks, stars rising with the score, the two ways a
// stage ends from the screen (out of bullets, third star), the special-bullet
// buttons and their one-time hints, night vision and the back button.

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Environment.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "src/core/AccessOptions.h"
#include "src/core/GameObjectPool.h"
#include "src/data/MyData.h"
#include "src/game/GameManager.h"
#include "src/game/IPlayerWeapon.h"
#include "src/game/WaveManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveManager.h"
#include "src/shooting/BulletKind.h"
#include "src/shooting/CameraNightVisionManager.h"
#include "src/shooting/WeaponScript.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/Palette.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"
#include "tests/src/ui/CreatureDisplayFixture.h"
#include "tests/support/RecordingPorts.h"

namespace reef::test {
namespace {

class BattlePanelTest : public CreatureDisplayTest {
protected:
    static constexpr int kFrames1s = 50;

    void SetUp() override {
        CreatureDisplayTest::SetUp();
        SaveManager::donsave = true;
        // Stand-in results panels, so a push can be seen whatever the shipped ones do.
        resources = std::make_unique<engine::Resources>(
            *world, std::vector<std::filesystem::path>{std::filesystem::path(REEF_TEST_FIXTURES) / "battle",
                                                       REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR});
        world->SetResources(resources.get());
        world->Service<engine::Tweens>();
        // Leaving a battle is only counted here: the reload's steps stay undone.
        stagePanel.runSteps = false;
        world->Service<Ports>().Install<IStagePanel>(&stagePanel);
        BuildCanvas();

        engine::GameObject* gmObject = world->CreateGameObject("GameManager");
        gm = gmObject->AddComponent<GameManager>();
        waves = world->CreateGameObject("WaveManager")->AddComponent<WaveManager>();
        waves->sumAttack = 1000;
        gm->nowLevel = 5;
        Frames(1);
    }
    void TearDown() override {
        SaveManager::donsave = false;
        CreatureDisplayTest::TearDown();
    }

    // Opens the battle screen as the stage panel's Play does.
    BattlePanel* Enter(int bullets = 10) {
        UIManager::Instance()->PushPanel(UIPanelType::BattlePanel);
        gm->gameState = GameState::Battle;
        auto* panel = dynamic_cast<BattlePanel*>(UIManager::Instance()->GetUI(UIPanelType::BattlePanel));
        EXPECT_NE(panel, nullptr);
        gm->SetBulletNumber(bullets);
        Frames(2);
        return panel;
    }
    // A kill worth `value`, as a dying creature reports it.
    void Kill(int value) {
        gm->AddNowScore(value);
        waves->OnDeathEvent(value);
    }
    bool MarkLit(BattlePanel* panel, int j) const {
        engine::Transform* star = panel->list_Goal[static_cast<size_t>(j)]->Find("Star");
        return star != nullptr && star->gameObject()->activeSelf();
    }
    std::string MarkText(BattlePanel* panel, int j) const {
        engine::Transform* t = panel->list_Goal[static_cast<size_t>(j)]->Find("Image/Text");
        return t->gameObject()->GetComponent<engine::Text>()->text();
    }
    bool Pushed(UIPanelType type) const { return UIManager::Instance()->GetUI(type) != nullptr; }
    std::string PanelPath(BattlePanel* panel, const std::string& inside) const {
        return panel->gameObject()->path() + "/bg/content/" + inside;
    }
    // A gun that is the live weapon but does not run its frame.
    WeaponScript* MakeWeapon() {
        auto* weapon = world->CreateGameObject("Gun")->AddComponent<WeaponScript>();
        weapon->SetEnabled(false);
        return weapon;
    }

    RecordingStagePanel stagePanel;
    GameManager* gm = nullptr;
    WaveManager* waves = nullptr;
};

TEST(BattlePanelGoal, MarksAreFortySixtyEightyPercentToTheNearestTenAndAlwaysRise) {
    struct Case {
        int total;
        std::array<int, 3> marks;
    };
    const Case cases[] = {
        {1000, {400, 600, 800}},
        {1250, {500, 750, 1000}},
        // 0.6 x 125 = 7.5 tens -> 8 (the even neighbour, up).
        {125, {50, 80, 100}},
        // Tens would light two stars at once (10 20 20) or all three (10 10 10): whole points.
        {25, {10, 15, 20}},
        {15, {6, 9, 12}},
        // 0.6 x 26 = 15.6 -> 16, 0.8 x 26 = 20.8 -> 21.
        {26, {10, 16, 21}},
        // Too small even for whole points: each mark one above the last.
        {2, {1, 2, 3}},
        {1, {1, 2, 3}},
        // 0.6 x 75 = 4.5 tens -> 4 (even, down), though 0.6 x 75 in doubles is a hair above 45.
        {75, {30, 40, 60}},
        // 0.6 x 175 = 10.5 tens -> 10 (even, down); 0.4 x 175 = 7 tens; 0.8 x 175 = 14 tens.
        {175, {70, 100, 140}},
        {0, {0, 0, 0}},
        {-5, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BattlePanel::GoalMarks(c.total), c.marks) << "total " << c.total;
    }
    EXPECT_FLOAT_EQ(BattlePanel::GoalRatio(500, 1000), 0.5f);
    EXPECT_EQ(BattlePanel::GoalRatio(500, 0), 0.0f);
}

TEST_F(BattlePanelTest, EnteringWritesTheMarksAndInstallsTheScreen) {
    BattlePanel* panel = Enter(7);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(&Port<IBattleScreen>(*world), static_cast<IBattleScreen*>(panel));
    EXPECT_EQ(MarkText(panel, 0), "400");
    EXPECT_EQ(MarkText(panel, 1), "600");
    EXPECT_EQ(MarkText(panel, 2), "800");
    EXPECT_EQ(panel->list_Bullet.size(), 7u);
    gm->SetBulletNumber(4);
    EXPECT_EQ(panel->list_Bullet.size(), 4u);
}

// Where a mark's centre is along the bar, as a share of the bar's width.
float MarkAlongBar(BattlePanel* panel, int j) {
    auto* mark = dynamic_cast<engine::RectTransform*>(panel->list_Goal[static_cast<size_t>(j)].get());
    auto* bar = dynamic_cast<engine::RectTransform*>(mark->parent());
    const engine::UiRect r = bar->screenRect();
    return (mark->screenRect().center().x - r.x) / r.width;
}

// The colour-blind-safe palette, switched in a battle: the danger frame turns orange with
// thicker edges, the goal marks a plain grey ahead and near white and larger once reached;
// switched off, the template's own colours come back.
TEST_F(BattlePanelTest, TheColourSafePaletteRepaintsTheFrameAndTheMarksAtOnce) {
    BattlePanel* panel = Enter();
    auto& settings = world->Service<engine::Environment>().settings;
    engine::Image* frame = panel->waring.get();
    ASSERT_NE(frame, nullptr);
    ASSERT_GT(frame->transform()->childCount(), 0);
    auto* edge = dynamic_cast<engine::RectTransform*>(frame->transform()->GetChild(0));
    ASSERT_NE(edge, nullptr);
    const auto colourOf = [](engine::Transform* t) {
        return t->gameObject()->GetComponent<engine::Image>()->color;
    };
    engine::Transform* ahead = panel->list_Goal[0]->Find("Image");
    engine::Transform* reached = panel->list_Goal[0]->Find("Star");
    const glm::vec2 ownSize = edge->sizeDelta();
    const glm::vec4 ownFrame = colourOf(edge);
    const glm::vec4 ownAhead = colourOf(ahead);
    const glm::vec4 ownReached = colourOf(reached);
    for (const bool safe : {true, false}) {
        settings.Set(access_options::kColourSafeKey, safe);
        Frames(1);
        EXPECT_EQ(colourOf(edge), palette::DangerFrame(*world)) << safe;
        EXPECT_EQ(edge->sizeDelta(), ownSize * (safe ? 1.5f : 1.0f)) << safe;
        EXPECT_EQ(colourOf(ahead), palette::StarMark(*world, false)) << safe;
        EXPECT_EQ(colourOf(reached), palette::StarMark(*world, true)) << safe;
        EXPECT_FLOAT_EQ(reached->localScale().x, safe ? 1.3f : 1.0f) << safe;
    }
    EXPECT_EQ(colourOf(edge), ownFrame) << "the game's own palette is the template's";
    EXPECT_EQ(colourOf(ahead), ownAhead);
    EXPECT_EQ(colourOf(reached), ownReached);
}

TEST_F(BattlePanelTest, MarksStandWhereTheirScoresAreAndTheScoreIsShown) {
    struct Case {
        int total;
        std::array<float, 3> along;  // each mark's own score over the total
    } cases[] = {{1000, {0.4f, 0.6f, 0.8f}}, {175, {70 / 175.0f, 100 / 175.0f, 140 / 175.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        waves->sumAttack = c.total;
        BattlePanel* panel = Enter();
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(MarkAlongBar(panel, j), c.along[static_cast<size_t>(j)], 0.005f) << j;
        }
        EXPECT_EQ(panel->text_Score->text(), "0 / " + std::to_string(c.total));
        UIManager::Instance()->PopPanel("BattlePanel(Clone)");
        Frames(1);
    }
    // Tens would put two marks of 24 on 10 (10, 10, 20): whole points instead, 10, 14 and 19,
    // each where its score is; a score of 11 lights the first star only.
    waves->sumAttack = 24;
    BattlePanel* panel = Enter();
    EXPECT_NEAR(MarkAlongBar(panel, 0), 10 / 24.0f, 0.005f);
    EXPECT_NEAR(MarkAlongBar(panel, 1), 14 / 24.0f, 0.005f);
    EXPECT_NEAR(MarkAlongBar(panel, 2), 19 / 24.0f, 0.005f);
    Kill(11);
    Frames(2 * kFrames1s);
    EXPECT_EQ(panel->text_Score->text(), "11 / 24");
    EXPECT_TRUE(MarkLit(panel, 0));
    EXPECT_FALSE(MarkLit(panel, 1));
}

TEST_F(BattlePanelTest, BulletCountFollowsTheSupplyAndTheIconsFitTheirRow) {
    WeaponScript* weapon = MakeWeapon();
    weapon->mData = *MyData::GetMyWeaponDataByID(14);
    weapon->mData.bulletCount = 60;  // more than any gun holds: the row must still fit
    gm->nowWeapon = engine::Ref<IPlayerWeapon>(weapon);
    BattlePanel* panel = Enter(0);
    EXPECT_EQ(panel->Text_BulletNum->text(), "0/60");
    // The first bullets arrive after the screen has opened, and a revive refills them
    // without a shot: the count says so at once.
    gm->SetBulletNumber(60);
    Frames(1);
    EXPECT_EQ(panel->Text_BulletNum->text(), "60/60");
    ASSERT_EQ(panel->list_Bullet.size(), 60u);
    auto* row = dynamic_cast<engine::RectTransform*>(panel->bulletContent.get());
    const engine::UiRect inside = row->screenRect();
    for (const auto& icon : panel->list_Bullet) {
        const engine::UiRect r = dynamic_cast<engine::RectTransform*>(icon->transform())->screenRect();
        EXPECT_GE(r.x, inside.x - 0.5f);
        EXPECT_LE(r.xMax(), inside.xMax() + 0.5f);
    }
}

TEST_F(BattlePanelTest, StarBurstsOfTheLastWinAreGoneFromTheNextBattle) {
    BattlePanel* panel = Enter();
    Kill(1000);
    Frames(kFrames1s + 20);
    auto activeBursts = [&] {
        int shown = 0;
        for (engine::Transform* child : panel->transform()->children()) {
            shown +=
                child->gameObject()->name().starts_with("_starLight") && child->gameObject()->activeSelf();
        }
        return shown;
    };
    ASSERT_GT(activeBursts(), 0);
    // The win moves the stage list on: the next scene comes with a new pool, and the old
    // pool's timed returns die with it.
    world->DestroyImmediate(GameObjectPool::Instance()->gameObject());
    UIManager::Instance()->PopPanel("SuccessPanel(Clone)");
    UIManager::Instance()->PopPanel("BattlePanel(Clone)");
    Frames(1);
    Enter();
    EXPECT_EQ(activeBursts(), 0);
}

TEST_F(BattlePanelTest, TheTargetReadoutCoversNeitherItselfNorTheAimPoint) {
    BattlePanel* panel = Enter();
    panel->SetTargetName("石斑鱼");
    panel->SetTargetDescribe("10");
    panel->ShowTargetImages(true);
    panel->setshowhit(20);
    // The places a pistol or a shotgun asks for, and none (a rifle).
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        if (asked) {
            panel->PlaceTargetReadout({20, 15}, {-20, 15}, {0, 80});
        }
        Frames(1);
        auto rect = [](engine::Component* c) {
            return dynamic_cast<engine::RectTransform*>(c->transform())->screenRect();
        };
        const engine::UiRect crosshair = rect(panel->crosshair.get());
        const engine::UiRect icon = rect(panel->target_describe_icon.get());
        engine::UiRect value = rect(panel->target_describe_txt.get());
        value.width = panel->target_describe_txt->preferredWidth();  // the digits, not their box
        const engine::UiRect name = rect(panel->targetNamePanel->transform());
        const engine::UiRect danger = rect(panel->texr_showhit.get());
        auto apart = [](const engine::UiRect& a, const engine::UiRect& b) {
            return a.xMax() <= b.x + 0.5f || b.xMax() <= a.x + 0.5f || a.yMax() <= b.y + 0.5f ||
                   b.yMax() <= a.y + 0.5f;
        };
        EXPECT_TRUE(apart(icon, value)) << "the value is not drawn on its coin";
        EXPECT_TRUE(apart(name, value));
        EXPECT_TRUE(apart(name, icon));
        EXPECT_TRUE(apart(danger, value));
        // Everything sits below the crosshair: above it floats the creature's health bar.
        for (const engine::UiRect& part : {icon, value, name, danger}) {
            EXPECT_LE(part.yMax(), crosshair.y + 0.5f);
        }
    }
}

TEST_F(BattlePanelTest, AGoalOfZeroLightsNoStar) {
    waves->sumAttack = 0;
    BattlePanel* panel = Enter();
    Kill(50);
    Frames(2 * kFrames1s);
    EXPECT_EQ(panel->image_Score->fillAmount(), 0.0f);
    EXPECT_EQ(gm->nowStar, 0);
    EXPECT_FALSE(gm->CantMoveScreen);
    for (int j = 0; j < 3; ++j) {
        EXPECT_FALSE(MarkLit(panel, j)) << j;
    }
}

TEST_F(BattlePanelTest, StarsRiseAsTheBarPassesTheMarks) {
    BattlePanel* panel = Enter();
    // Exactly on the first mark is not past it.
    Kill(400);
    Frames(2 * kFrames1s);
    EXPECT_EQ(gm->nowStar, 0);
    EXPECT_FALSE(MarkLit(panel, 0));

    Kill(250);  // 650: past 40 % and 60 %
    Frames(2 * kFrames1s);
    EXPECT_EQ(gm->nowStar, 2);
    EXPECT_TRUE(MarkLit(panel, 0));
    EXPECT_TRUE(MarkLit(panel, 1));
    EXPECT_FALSE(MarkLit(panel, 2));
    EXPECT_FALSE(Pushed(UIPanelType::SuccessPanel));
}

TEST_F(BattlePanelTest, TheThirdStarWinsTheStage) {
    Enter();
    Kill(1000);
    Frames(kFrames1s + 10);  // the bar's second, then the star
    EXPECT_EQ(gm->nowStar, 3);
    EXPECT_TRUE(gm->CantMoveScreen);
    Frames(kFrames1s);
    EXPECT_EQ(gm->gameState, GameState::Success);
    EXPECT_TRUE(Pushed(UIPanelType::SuccessPanel));
    EXPECT_FALSE(Pushed(UIPanelType::FailPanel));
    // The kill popup ends 2.7 s after the kill and lets the view turn again.
    Frames(2 * kFrames1s);
    EXPECT_FALSE(gm->CantMoveScreen);
}

// A small goal rounds the last mark up to the whole goal (20 → marks 10, 10, 20): a full
// bar reaches it, or such a stage could never be won.
TEST_F(BattlePanelTest, AMarkRoundedUpToTheWholeGoalIsReachedByAFullBar) {
    waves->sumAttack = 20;
    Enter();
    Kill(34);
    Frames(3 * kFrames1s);
    EXPECT_EQ(gm->nowStar, 3);
    EXPECT_EQ(gm->gameState, GameState::Success);
    EXPECT_TRUE(Pushed(UIPanelType::SuccessPanel));
}

TEST_F(BattlePanelTest, OutOfBulletsWithTwoStarsFailsTwoSecondsLater) {
    Enter(3);
    Kill(700);
    Frames(2 * kFrames1s);
    ASSERT_EQ(gm->nowStar, 2);
    gm->SetBulletNumber(0);
    Frames(2 * kFrames1s - 10);
    EXPECT_EQ(gm->gameState, GameState::Fail);
    EXPECT_FALSE(Pushed(UIPanelType::FailPanel));
    Frames(15);
    EXPECT_TRUE(Pushed(UIPanelType::FailPanel));
    EXPECT_FALSE(Pushed(UIPanelType::SuccessPanel));
}

TEST_F(BattlePanelTest, OutOfBulletsAfterDyingPushesNoFailure) {
    Enter(3);
    gm->SetBulletNumber(0);
    Frames(kFrames1s + 30);
    ASSERT_EQ(gm->gameState, GameState::Fail);
    gm->gameState = GameState::Die;
    Frames(kFrames1s);
    EXPECT_FALSE(Pushed(UIPanelType::FailPanel));
}

TEST_F(BattlePanelTest, OutOfBulletsWithThreeStarsStartsNoFailure) {
    Enter(3);
    Kill(1000);
    gm->SetBulletNumber(0);
    Frames(3 * kFrames1s);
    EXPECT_EQ(gm->gameState, GameState::Success);
    EXPECT_FALSE(Pushed(UIPanelType::FailPanel));
}

TEST_F(BattlePanelTest, SpecialBulletButtonsLoadTheirKind) {
    WeaponScript* weapon = MakeWeapon();
    BattlePanel* panel = Enter();
    SaveData::Instance().BulletNum = {2, 1, 0};
    panel->renewbulletnum();
    EXPECT_EQ(panel->TEXT_capture->text(), "渔网弹*<color=\"#FFFF00\">2</color>");

    // Which buttons show their bullet loaded (their ring lit).
    auto lit = [&] {
        std::string out;
        for (const char* button : {"BTN_capture", "BTN_bait", "BTN_blast"}) {
            engine::GameObject* ring =
                world->Find(PanelPath(panel, std::string("BulletList/") + button + "/Ring"));
            if (ring != nullptr && ring->transform()->localScale().x > 1.0f) {
                out += button;
            }
        }
        return out;
    };
    EXPECT_EQ(lit(), "");
    ASSERT_TRUE(Click(PanelPath(panel, "BulletList/BTN_capture")));
    EXPECT_EQ(weapon->bulletID, BulletKind::kCapture);
    EXPECT_EQ(panel->Texr_bullettype->text(), "已装配捕获弹");
    EXPECT_EQ(lit(), "BTN_capture");
    // A loaded special bullet blocks the other buttons.
    ASSERT_TRUE(Click(PanelPath(panel, "BulletList/BTN_bait")));
    EXPECT_EQ(weapon->bulletID, BulletKind::kCapture);
    EXPECT_EQ(lit(), "BTN_capture");

    panel->OnUnloadClick();
    EXPECT_EQ(weapon->bulletID, 0);
    EXPECT_EQ(panel->Texr_bullettype->text(), "");
    EXPECT_EQ(lit(), "");
    ASSERT_TRUE(Click(PanelPath(panel, "BulletList/BTN_bait")));
    EXPECT_EQ(weapon->bulletID, BulletKind::kBait);

    // An empty stock loads nothing: it offers the refill instead.
    weapon->changebullet(0);
    ASSERT_TRUE(Click(PanelPath(panel, "BulletList/BTN_blast")));
    EXPECT_EQ(weapon->bulletID, 0);
    EXPECT_EQ(UIManager::Instance()->Top()->gameObject()->name(), "ShowArrow(Clone)");
    UIManager::Instance()->PopPanel("ShowArrow(Clone)");
    Frames(15);

    // Once the gun is gone the buttons leave it alone.
    world->Destroy(weapon->gameObject());
    Frames(1);
    EXPECT_TRUE(Click(PanelPath(panel, "BulletList/BTN_capture")));
}

TEST_F(BattlePanelTest, NewBulletHintsShowOncePerKind) {
    struct Case {
        int level;
        const char* kind;
        bool SaveData::*flag;
    };
    const Case cases[] = {{2, "capture", &SaveData::touchbullet1},
                          {3, "bait", &SaveData::touchbullet2},
                          {4, "blast", &SaveData::touchbullet3}};
    for (const Case& c : cases) {
        gm->nowLevel = c.level;
        BattlePanel* panel = Enter();
        EXPECT_TRUE(SaveData::Instance().*c.flag) << c.kind;
        const std::string hintPath = std::string("bg/content/BulletList/BTN_") + c.kind + "/newBtn_" + c.kind;
        engine::Transform* hint = panel->transform()->Find(hintPath);
        ASSERT_NE(hint, nullptr) << hintPath;
        EXPECT_TRUE(hint->gameObject()->activeSelf()) << "first visit of stage " << c.level;
        UIManager::Instance()->PopPanel(panel->gameObject()->name());
        Frames(1);
        panel = Enter();
        EXPECT_FALSE(hint->gameObject()->activeSelf()) << "second visit of stage " << c.level;
        UIManager::Instance()->PopPanel(panel->gameObject()->name());
        Frames(1);
    }
}

TEST_F(BattlePanelTest, NightVisionLastsEightSecondsOncePerBattle) {
    auto* vision = world->CreateGameObject("NightVision")->AddComponent<CameraNightVisionManager>();
    BattlePanel* panel = Enter();
    ASSERT_TRUE(Click(PanelPath(panel, "infraredbtn")));
    EXPECT_EQ(vision->state, CameraNightVisionManager::State::night);
    EXPECT_FALSE(panel->infraredbtn->interactable());
    Frames(4 * kFrames1s);
    EXPECT_NEAR(panel->infraredTime->fillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(vision->state, CameraNightVisionManager::State::night);
    Frames(4 * kFrames1s + 2);
    EXPECT_EQ(vision->state, CameraNightVisionManager::State::normal);
    EXPECT_FALSE(panel->infraredRunning());
    EXPECT_EQ(panel->infraredTime->fillAmount(), 0.0f);
    EXPECT_FALSE(panel->infraredbtn->interactable());
    // A new battle gives a new use.
    UIManager::Instance()->PopPanel(panel->gameObject()->name());
    Frames(1);
    Enter();
    EXPECT_TRUE(panel->infraredbtn->interactable());
    EXPECT_EQ(panel->infraredTime->fillAmount(), 1.0f);
}

// --- leaving, pausing and the Esc key ---

class BattleEscapeTest : public BattlePanelTest {
protected:
    void SetUp() override {
        BattlePanelTest::SetUp();
        menu = world->Find("UICanvas")->AddComponent<UIController>();
        Frames(1);
    }
    void Key(const char* key) {
        const uint64_t next = world->time().frameCount + 1;
        driver->Schedule({next, engine::PointerAction::Key, {}, key, {}});
        driver->Schedule({next + 1, engine::PointerAction::KeyUp, {}, key, {}});
        Frames(2);
    }
    std::string TopName() const {
        UIBase* top = UIManager::Instance()->Top();
        return top != nullptr ? top->gameObject()->name() : "<none>";
    }
    std::string Pop(const std::string& panel, const std::string& inside) const {
        return "UICanvas/bg/PopPanel/" + panel + "(Clone)/bg/content/" + inside;
    }
    UIController* menu = nullptr;
};

TEST_F(BattleEscapeTest, BackButtonAsksFirstAndOnlyYesLeaves) {
    BattlePanel* panel = Enter();
    ASSERT_TRUE(Click(PanelPath(panel, "btn_Back")));
    Frames(1);
    EXPECT_EQ(TopName(), "ConfirmPanel(Clone)");
    EXPECT_EQ(world->time().timeScale, 0.0) << "the battle stands still while the player decides";
    EXPECT_EQ(stagePanel.reloads, 0);

    ASSERT_TRUE(Click(Pop("ConfirmPanel", "btn_No")));
    Frames(15);  // the question shrinks away
    EXPECT_EQ(TopName(), "BattlePanel(Clone)");
    EXPECT_EQ(world->time().timeScale, 1.0);
    EXPECT_EQ(stagePanel.reloads, 0);

    ASSERT_TRUE(Click(PanelPath(panel, "btn_Back")));
    Frames(1);
    ASSERT_TRUE(Click(Pop("ConfirmPanel", "btn_Yes")));
    EXPECT_EQ(stagePanel.reloads, 1);
    EXPECT_EQ(TopName(), "<none>");
    EXPECT_EQ(world->time().timeScale, 1.0);
    EXPECT_NE(&Port<IBattleScreen>(*world), static_cast<IBattleScreen*>(panel));
}

TEST_F(BattleEscapeTest, EscPausesTheBattleAndGivesBackTheTimeItFound) {
    for (double scale : {1.0, 0.01}) {
        SCOPED_TRACE(scale);
        Enter();
        world->time().timeScale = scale;  // 0.01: a sniper shot's bullet time
        Key("escape");
        EXPECT_EQ(TopName(), "PausePanel(Clone)");
        EXPECT_EQ(world->time().timeScale, 0.0);
        Frames(20);
        EXPECT_NEAR(UIManager::Instance()->Top()->content()->localScale().x, 1.0f, 1e-3f)
            << "the pause opens on real time";
        // The settings open over the pause and close back to it.
        ASSERT_TRUE(engine::ClickWidget(
            *world, "UICanvas/bg/PopPanel/PausePanel(Clone)/bg/content/buttons/btn_Setting"));
        EXPECT_EQ(TopName(), "Setting(Clone)");
        Frames(20);
        ASSERT_TRUE(engine::ClickWidget(*world, "UICanvas/bg/PopPanel/Setting(Clone)/bg/content/close"));
        EXPECT_EQ(TopName(), "PausePanel(Clone)");
        EXPECT_EQ(world->time().timeScale, 0.0) << "still paused";
        Key("escape");
        EXPECT_EQ(TopName(), "BattlePanel(Clone)");
        EXPECT_EQ(world->time().timeScale, scale);
        world->time().timeScale = 1;
        UIManager::Instance()->PopPanel("BattlePanel(Clone)");
        Frames(1);
    }
}

TEST_F(BattleEscapeTest, PauseBackHomeAsksThenLeaves) {
    Enter();
    Key("escape");
    Frames(15);
    ASSERT_TRUE(Click(Pop("PausePanel", "buttons/btn_Home")));
    Frames(15);
    EXPECT_EQ(TopName(), "ConfirmPanel(Clone)");
    Key("escape");  // no
    Frames(15);
    EXPECT_EQ(TopName(), "PausePanel(Clone)");
    ASSERT_TRUE(Click(Pop("PausePanel", "buttons/btn_Home")));
    Frames(15);
    ASSERT_TRUE(Click(Pop("ConfirmPanel", "btn_Yes")));
    EXPECT_EQ(stagePanel.reloads, 1);
    EXPECT_EQ(TopName(), "<none>");
    EXPECT_EQ(world->time().timeScale, 1.0);
}

TEST_F(BattleEscapeTest, EscWhileAFingerIsDownPausesNothing) {
    Enter();
    driver->Press({640, 500});
    Key("escape");
    EXPECT_EQ(TopName(), "BattlePanel(Clone)");
    EXPECT_EQ(world->time().timeScale, 1.0);
}

TEST_F(BattleEscapeTest, EscAtHomeAsksBeforeQuitting) {
    Key("escape");
    EXPECT_EQ(TopName(), "ConfirmPanel(Clone)");
    Key("escape");
    EXPECT_EQ(TopName(), "<none>");
    EXPECT_FALSE(world->quitRequested());
    Key("escape");
    Frames(15);
    ASSERT_TRUE(Click(Pop("ConfirmPanel", "btn_Yes")));
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(BattlePanelTest, DangerLabelBands) {
    BattlePanel* panel = Enter();
    struct Case {
        int hitnum;
        const char* text;
    };
    for (const Case& c :
         {Case{51, "高危险！"}, Case{50, "低危险"}, Case{1, "低危险"}, Case{0, "无危险"}, Case{-1, ""}}) {
        panel->setshowhit(c.hitnum);
        EXPECT_EQ(panel->texr_showhit->text(), c.text) << c.hitnum;
    }
}

}  // namespace
}  // namespace reef::test
