// The species introduction: which species a stage brings in, the chain of
// panels that shows them one by one, and the showcase body of each.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/ui/ShowEnemyModel.h"
#include "src/ui/ShowEnemyPanel.h"
#include "src/ui/UIManager.h"
#include "tests/src/ui/CreatureDisplayFixture.h"

namespace reef::test {
namespace {

// Runs the introduction through the panel stack: ShowEnemyPanel::Present fills a static queue, the
// panel on top shows the entry at the static index, and closing it moves on to the next. SetUp
// resets both statics and builds a canvas for each test.
class ShowEnemyPanelTest : public CreatureDisplayTest {
protected:
    void SetUp() override {
        CreatureDisplayTest::SetUp();
        BuildCanvas();
        // Both are static and outlive a test's world, so a leftover queue or a position in
        // mid-chain could leak into the next test.
        ShowEnemyPanel::enemycount.clear();
        ShowEnemyPanel::index = 0;
    }

    ShowEnemyPanel* Panel() const {
        // The cast passes a null on and also gives null for a panel of another type; Tap
        // dereferences the result, so the panel must exist before a tap.
        return dynamic_cast<ShowEnemyPanel*>(UIManager::Instance()->GetUI(UIPanelType::ShowEnemyPanel));
    }
    // Taps a widget of the panel by its path inside the panel.
    bool Tap(const std::string& inside) { return Click(Panel()->gameObject()->path() + "/" + inside); }
    bool PanelOnTop() const {
        UIBase* top = UIManager::Instance()->Top();
        // With an empty stack and no panel made, both sides could be null and compare equal, so
        // the null check keeps that case false.
        return top != nullptr && top == Panel();
    }
    // Every object below `root` (itself included) is on `layer`.
    static bool AllOnLayer(engine::GameObject* root, int layer) {
        if (root->layer() != layer) {
            return false;
        }
        for (engine::Transform* child : root->transform()->children()) {
            if (!AllOnLayer(child->gameObject(), layer)) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(ShowEnemyPanelTest, NewSpeciesOfAStage) {
    struct Case {
        int level;
        std::vector<int> ids;
    };
    // Stage 4 is the first with strength 2: the three rows of atk 2 are new there.
    for (const Case& c : {Case{4, {4, 5, 6}}, Case{5, {}}, Case{1, {}}, Case{9999, {}}, Case{-1, {}}}) {
        EXPECT_EQ(ShowEnemyPanel::NewSpeciesOf(c.level), c.ids) << "stage " << c.level;
    }
}

TEST_F(ShowEnemyPanelTest, DisplayNameIsTheLastBackslashPart) {
    // A doubled backslash in a literal is one character at run time: the second name has three
    // parts and only c remains, while a name with no backslash comes back whole.
    EXPECT_EQ(ShowEnemyPanel::DisplayName("Clownfish\\小丑鱼"), "小丑鱼");
    EXPECT_EQ(ShowEnemyPanel::DisplayName("a\\b\\c"), "c");
    EXPECT_EQ(ShowEnemyPanel::DisplayName("小丑鱼"), "小丑鱼");
    EXPECT_EQ(ShowEnemyPanel::DisplayName(""), "");
}

TEST_F(ShowEnemyPanelTest, ThreeSpeciesShowThreePanelsInTurn) {
    const std::vector<int> ids = ShowEnemyPanel::NewSpeciesOf(4);
    ASSERT_EQ(ids.size(), 3u);
    ShowEnemyPanel::Present(ids);
    Frames(1);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE("species " + std::to_string(ids[i]));
        ASSERT_TRUE(PanelOnTop());
        const MyEnemyData* row = MyData::GetEnemyDataByID(ids[i]);
        ShowEnemyPanel* panel = Panel();
        // The index stays on the entry being shown until its panel is closed, so it equals the
        // loop counter here: 0, 1, then 2.
        EXPECT_EQ(ShowEnemyPanel::index, static_cast<int>(i));
        EXPECT_EQ(panel->fishname->text(), ShowEnemyPanel::DisplayName(row->name));
        EXPECT_EQ(panel->money->text(), "价值：" + std::to_string(row->money));
        EXPECT_EQ(panel->careful->text(), row->describe);

        ShowEnemyModel* showcase = ShowEnemyModel::Instance();
        ASSERT_NE(showcase, nullptr);
        EXPECT_TRUE(showcase->gameObject()->activeSelf());
        engine::GameObject* body = showcase->fishmode.get();
        ASSERT_NE(body, nullptr);
        EXPECT_GT(body->transform()->childCount(), 0) << "the species' body is built on it";
        EXPECT_TRUE(AllOnLayer(body, ShowEnemyModel::kShowcaseLayer));
        EXPECT_NE(panel->modelImage->renderTexture, 0u) << "the panel shows the showcase's texture";

        // Alternate the two ways out.
        ASSERT_TRUE(Tap(i % 2 == 0 ? "bg/content/close" : "bg"));
        // The first and third species leave by the close button and the second by the backdrop, so
        // both ways have to advance the chain within these frames.
        Frames(15);
    }
    EXPECT_FALSE(PanelOnTop()) << "closing the third ends the chain";
    EXPECT_EQ(ShowEnemyPanel::index, 3);
    ShowEnemyModel* showcase = ShowEnemyModel::Instance();
    ASSERT_NE(showcase, nullptr);
    EXPECT_FALSE(showcase->gameObject()->activeSelf());
    EXPECT_EQ(showcase->fishmode.get(), nullptr);
}

TEST_F(ShowEnemyPanelTest, IdsWithoutARowAreSkipped) {
    ShowEnemyPanel::Present({99999, 0, -4, 1});
    // Ids 99999 and -4 have no row and drop out before anything is shown; 0 is a real id, not a
    // marker for none, and the rest keep their order.
    EXPECT_EQ(ShowEnemyPanel::enemycount, (std::vector<int>{0, 1}));
    Frames(1);
    ASSERT_TRUE(PanelOnTop());
    EXPECT_EQ(Panel()->fishname->text(), ShowEnemyPanel::DisplayName(MyData::GetEnemyDataByID(0)->name));
    ASSERT_TRUE(Tap("bg"));
    Frames(15);
    ASSERT_TRUE(PanelOnTop());
    EXPECT_EQ(Panel()->fishname->text(), ShowEnemyPanel::DisplayName(MyData::GetEnemyDataByID(1)->name));
    ASSERT_TRUE(Tap("bg"));
    Frames(15);
    EXPECT_FALSE(PanelOnTop());
}

TEST_F(ShowEnemyPanelTest, NothingToPresentPushesNothing) {
    ShowEnemyPanel::Present({});
    ShowEnemyPanel::Present({424242});
    Frames(1);
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);

    // A list that lost its rows after it was handed over closes itself.
    ShowEnemyPanel::enemycount = {31337};
    // Writing the statics directly bypasses the filtering in Present, so the panel itself has to
    // cope with an id that has no row.
    ShowEnemyPanel::index = 0;
    UIManager::Instance()->PushPanel(UIPanelType::ShowEnemyPanel);
    Frames(3);
    EXPECT_FALSE(PanelOnTop());
}

TEST_F(ShowEnemyPanelTest, ShowcaseReplacesItsBodyAndSkipsUnknownIds) {
    ShowEnemyModel* showcase = ShowEnemyModel::Ensure(*world);
    ASSERT_NE(showcase, nullptr);
    EXPECT_FALSE(showcase->gameObject()->activeSelf()) << "hidden until an introduction shows it";
    EXPECT_EQ(ShowEnemyModel::Ensure(*world), showcase) << "one showcase per scene";

    showcase->gameObject()->SetActive(true);
    showcase->changemodel(0);
    // A Ref can tell that its object was destroyed; a raw pointer kept across changemodel would
    // dangle.
    engine::Ref<engine::GameObject> first = showcase->fishmode;
    ASSERT_TRUE(first.alive());
    EXPECT_EQ(first->transform()->localPosition(), ShowEnemyModel::kBodyPosition);
    EXPECT_NEAR(first->transform()->eulerAngles().y, 270.0f, 1e-3f);

    showcase->changemodel(27);
    Frames(1);
    EXPECT_FALSE(first.alive()) << "the previous body is destroyed";
    ASSERT_TRUE(showcase->fishmode.alive());

    // An id without a row still removes the body of 27, so the showcase ends up empty instead of
    // showing the wrong species.
    showcase->changemodel(123456);
    Frames(1);
    EXPECT_EQ(showcase->fishmode.get(), nullptr);
}

}  // namespace
}  // namespace reef::test
