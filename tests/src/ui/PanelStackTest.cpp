#include <glm/glm.hpp>

#include "UiPanelFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/TipsPanel.h"
#include "src/ui/UIManager.h"

namespace reef::test {
namespace {

class PanelStackTest : public UiPanelFixture {
protected:
    PanelStackTest() { BuildCanvas(); }
    UIManager& ui() { return *UIManager::Instance(); }
    std::vector<std::string> StackNames() {
        std::vector<std::string> out;
        for (const auto& p : ui().panelStack) {
            out.push_back(p->gameObject()->name());
        }
        return out;
    }
    float ContentScale(UIPanelType type) { return ui().GetUI(type)->content()->localScale().x; }
    float PanelScale(UIPanelType type) { return ui().GetUI(type)->transform()->localScale().x; }
};

TEST_F(PanelStackTest, PushPausesTheTopAndPopByNameResumesIt) {
    ui().PushPanel(UIPanelType::RankPanel);
    ui().PushPanel(UIPanelType::Setting);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"RankPanel(Clone)", "Setting(Clone)"}));
    // Popping a panel that is not on top is ignored.
    ui().PopPanel("RankPanel(Clone)");
    ui().PopPanel("Setting");  // the template's name is not the instance's
    EXPECT_EQ(StackNames().size(), 2u);
    ui().PopPanel("Setting(Clone)");
    EXPECT_EQ(StackNames(), std::vector<std::string>{"RankPanel(Clone)"});
    EXPECT_EQ(calls, (std::vector<std::string>{"RankPanel(Clone):enter", "RankPanel(Clone):pause",
                                               "Setting(Clone):enter", "Setting(Clone):exit",
                                               "RankPanel(Clone):resume"}));
    // Instances are kept, under the pop-up parent, and drawn in push order.
    UIBase* rank = ui().GetUI(UIPanelType::RankPanel);
    UIBase* setting = ui().GetUI(UIPanelType::Setting);
    ASSERT_NE(rank, nullptr);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(rank->transform()->parent()->gameObject()->name(), "PopPanel");
    EXPECT_GT(setting->transform()->GetSiblingIndex(), rank->transform()->GetSiblingIndex());
    // A second push of the same panel stacks it again and brings it to the front.
    ui().PushPanel(UIPanelType::RankPanel);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"RankPanel(Clone)", "RankPanel(Clone)"}));
    EXPECT_GT(rank->transform()->GetSiblingIndex(), setting->transform()->GetSiblingIndex());
    EXPECT_EQ(ui().GetPanel(UIPanelType::RankPanel), rank);
}

TEST_F(PanelStackTest, PanelsThatCannotBeMadePushNothing) {
    ui().PushPanel(UIPanelType::RankPanel);
    calls.clear();
    struct Case {
        UIPanelType type;
        const char* why;
    };
    const Case cases[] = {
        {UIPanelType::RefreshTrophyPanel, "never shown"},
        {UIPanelType::LuckyWheelPanel, "no template in the resources"},
        {UIPanelType::RookiePanel, "template without a panel component"},
    };
    for (const Case& c : cases) {
        engine::LogCapture logs;
        ui().PushPanel(c.type);
        EXPECT_EQ(StackNames(), std::vector<std::string>{"RankPanel(Clone)"}) << c.why;
        EXPECT_EQ(ui().GetUI(c.type), nullptr) << c.why;
        EXPECT_TRUE(calls.empty()) << c.why << ": the top was paused";
        if (c.type != UIPanelType::RefreshTrophyPanel) {
            EXPECT_TRUE(logs.Contains("Prefabs/UI/" + UIPanelTypeName(c.type))) << c.why;
        }
    }
    Frames(2);  // the refused copy goes at the end of the frame
    EXPECT_EQ(world.Find("RookiePanel(Clone)"), nullptr);
}

TEST_F(PanelStackTest, OpenAndCloseAnimationsRunOnScaledTime) {
    ui().PushPanel(UIPanelType::RankPanel);
    EXPECT_EQ(PanelScale(UIPanelType::RankPanel), 1.0f);
    EXPECT_EQ(ContentScale(UIPanelType::RankPanel), 0.0f);
    // The out-back ease overshoots before it settles on 1.
    float peak = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        peak = std::max(peak, ContentScale(UIPanelType::RankPanel));
    }
    EXPECT_GT(peak, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(ContentScale(UIPanelType::RankPanel), 1.0f);

    // Paused, nothing moves; at normal speed it closes in 0.2 s and only then shrinks the panel.
    ui().PopPanel("RankPanel(Clone)");
    world.time().timeScale = 0;
    Frames(20);
    EXPECT_FLOAT_EQ(ContentScale(UIPanelType::RankPanel), 1.0f);
    EXPECT_EQ(PanelScale(UIPanelType::RankPanel), 1.0f);
    world.time().timeScale = 1;
    Frames(12);
    EXPECT_EQ(ContentScale(UIPanelType::RankPanel), 0.0f);
    EXPECT_EQ(PanelScale(UIPanelType::RankPanel), 0.0f);
    UIBase* rank = ui().GetUI(UIPanelType::RankPanel);
    EXPECT_TRUE(rank->gameObject()->activeSelf());  // closed panels stay active, only shrunk
    EXPECT_EQ(calls.back(), "RankPanel(Clone):exitend");
}

TEST_F(PanelStackTest, ClosedDuringItsOpeningItStaysClosedAndReopensCleanly) {
    ui().PushPanel(UIPanelType::RankPanel);
    Frames(4);
    ui().PopPanel("RankPanel(Clone)");
    Frames(15);
    EXPECT_EQ(ContentScale(UIPanelType::RankPanel), 0.0f);
    EXPECT_EQ(PanelScale(UIPanelType::RankPanel), 0.0f);

    // Pushed again while it is still shrinking: the old close must not hide the new opening.
    ui().PushPanel(UIPanelType::RankPanel);
    Frames(15);
    ui().PopPanel("RankPanel(Clone)");
    Frames(3);
    ui().PushPanel(UIPanelType::RankPanel);
    Frames(20);
    EXPECT_FLOAT_EQ(ContentScale(UIPanelType::RankPanel), 1.0f);
    EXPECT_EQ(PanelScale(UIPanelType::RankPanel), 1.0f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RankPanel(Clone):exitend"), 1);
}

TEST_F(PanelStackTest, BackgroundTapPopsAnAutoPopPanel) {
    ui().PushPanel(UIPanelType::RankPanel);
    ui().PushPanel(UIPanelType::PlayerInfoPanel);
    Frames(15);
    calls.clear();
    // The content covers the centre; tap the background's corner instead.
    engine::UiSystem& sys = world.Service<engine::UiSystem>();
    sys.InjectPress({20, 20});
    Frames(1);
    sys.InjectRelease({20, 20});
    Frames(1);
    EXPECT_EQ(StackNames(), std::vector<std::string>{"RankPanel(Clone)"});
    EXPECT_EQ(calls, (std::vector<std::string>{"PlayerInfoPanel(Clone):exit", "RankPanel(Clone):resume",
                                               "PlayerInfoPanel(Clone):autopop"}));
}

TEST_F(PanelStackTest, TipsStandBesideTheStack) {
    ui().PushPanel(UIPanelType::RankPanel);
    calls.clear();
    TipsPanel::tipsStr = "体力不足";
    ui().PushTips(UIPanelType::TipsPanel, false);
    EXPECT_EQ(StackNames(), std::vector<std::string>{"RankPanel(Clone)"});
    EXPECT_TRUE(calls.empty());
    auto* tips = dynamic_cast<TipsPanel*>(ui().GetUI(UIPanelType::TipsPanel));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->tipsText->text(), "体力不足");
    // It rises for 1 s of real time, fades for 0.5 s, then shrinks away: even while the game is paused.
    world.time().timeScale = 0;
    Frames(40);
    auto* rt = dynamic_cast<engine::RectTransform*>(tips->transform());
    EXPECT_NEAR(rt->anchoredPosition().y, 190.0f, 10.0f);  // risen from below the bottom with the game paused
    // Risen, it is inside the canvas, whole, and drawn over the panel that is open.
    const engine::UiRect canvas =
        dynamic_cast<engine::RectTransform*>(world.Find("UICanvas")->transform())->screenRect();
    const engine::UiRect box =
        dynamic_cast<engine::RectTransform*>(tips->transform()->Find("bg/content"))->screenRect();
    EXPECT_GE(box.x, canvas.x);
    EXPECT_GE(box.y, canvas.y);
    EXPECT_LE(box.xMax(), canvas.xMax());
    EXPECT_LE(box.yMax(), canvas.yMax());
    EXPECT_FLOAT_EQ(box.width, 600.0f);
    EXPECT_FLOAT_EQ(box.height, 80.0f);
    EXPECT_EQ(tips->transform()->GetSiblingIndex(), tips->transform()->parent()->childCount() - 1);
    Frames(50);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 240.0f);
    EXPECT_EQ(tips->transform()->localScale().x, 0.0f);
    // A later showing starts over from the bottom.
    TipsPanel::tipsStr = "金币不足";
    ui().PushTips(UIPanelType::TipsPanel, false);
    EXPECT_EQ(tips->tipsText->text(), "金币不足");
    EXPECT_EQ(tips->transform()->localScale().x, 1.0f);
    Frames(2);
    EXPECT_LT(rt->anchoredPosition().y, 100.0f);
}

}  // namespace
}  // namespace reef::test
