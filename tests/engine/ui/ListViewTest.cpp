#include "UiFixture.h"

#include "engine/ui/ListView.h"

namespace engine::test {
namespace {

// A horizontal snapping list 1000 units wide of 200-unit entries, like the stage list.
class ListViewTest : public UiFixture {
protected:
    void SetUp() override {
        Json level = Node("level", {0, 0}, {200, 150}, Json::array({{{"type", "Image"}}}));
        Json list = Node(
            "list", {0, 0}, {1000, 300},
            Json::array(
                {{{"type", "Image"}},
                 {{"type", "RectMask2D"}},
                 {{"type", "ListView"}, {"arrangement", "leftToRight"}, {"snap", true}, {"itemSize", 200}}}),
            Json::array({level}));
        BuildCanvas(Json::array({list}));
        view = Get<ListView>("UICanvas/list");
    }

    void Init(int64_t count, int64_t refuseFrom = -1) {
        view->InitListView(count, [this, refuseFrom](ListView& lv, int64_t index) -> ListViewItem* {
            ++factoryCalls;
            if (index < 0 || (refuseFrom >= 0 && index >= refuseFrom)) {
                return nullptr;
            }
            return lv.NewListViewItem("level");
        });
    }

    std::vector<int64_t> Shown() const {
        std::vector<int64_t> out;
        for (ListViewItem* item : view->ShownItems()) {
            out.push_back(item->itemIndex());
        }
        return out;
    }
    size_t RowObjects() const { return Rect("UICanvas/list")->children().size(); }
    RectTransform* Rect(const std::string& p) const {
        return dynamic_cast<RectTransform*>(const_cast<World&>(world).Find(p)->transform());
    }

    ListView* view = nullptr;
    int factoryCalls = 0;
};

TEST_F(ListViewTest, OnlyRowsInViewExistForAPracticallyUnboundedList) {
    Init(2147483640);
    // Snapping lists start with entry 0 on the centre: it and the two to its right show.
    EXPECT_EQ(Shown(), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(view->GetShownItemByItemIndex(0)->distanceWithViewPortSnapCenter(), 0);
    EXPECT_FLOAT_EQ(view->GetShownItemByItemIndex(2)->distanceWithViewPortSnapCenter(), 400);

    view->MovePanelToItemIndex(2000000000, 188);
    EXPECT_EQ(Shown(),
              (std::vector<int64_t>{1999999999, 2000000000, 2000000001, 2000000002, 2000000003, 2000000004}));
    // Row 2000000000 starts 188 from the left edge: its centre is 288 from the left, 212 left of the centre.
    ListViewItem* row = view->GetShownItemByItemIndex(2000000000);
    EXPECT_FLOAT_EQ(row->distanceWithViewPortSnapCenter(), -212);
    EXPECT_NEAR(Rect("UICanvas/list")
                    ->ScreenToLocal(dynamic_cast<RectTransform*>(row->transform())->LocalToScreen({0, 0}))
                    .x,
                -212, 1e-3f);
    // Rows are reused: the template plus one object per shown row.
    EXPECT_LE(RowObjects(), 1u + 6u);

    // Row 2000000001 is 12 units from the centre: snapping finishes on it at once.
    std::vector<int64_t> snapped;
    view->onSnapItemFinished.AddListener([&](int64_t i) { snapped.push_back(i); });
    view->FinishSnapImmediately();
    EXPECT_EQ(snapped, (std::vector<int64_t>{2000000001}));
    EXPECT_FLOAT_EQ(view->GetShownItemByItemIndex(2000000001)->distanceWithViewPortSnapCenter(), 0);
}

TEST_F(ListViewTest, ScrollingRecyclesRowsAndDeclinedRowsStayEmpty) {
    Init(10, 4);  // the factory makes rows 0..3 only
    view->SetScrollPosition(view->scrollPosition() + 650);
    // Viewport covers list units 250..1250 (rows 1..6); rows 4.. are declined.
    EXPECT_EQ(Shown(), (std::vector<int64_t>{1, 2, 3}));
    view->MovePanelToItemIndex(0, 0);
    EXPECT_EQ(Shown(), (std::vector<int64_t>{0, 1, 2, 3}));
    for (ListViewItem* item : view->ShownItems()) {
        EXPECT_TRUE(item->gameObject()->activeSelf());
    }
    // Out-of-range indices are clamped, never handed to the factory.
    view->MovePanelToItemIndex(50, 0);
    EXPECT_EQ(view->CurSnapNearestItemIndex(), 9);
}

TEST_F(ListViewTest, DragThenReleaseSnapsToTheNearestRowAndNotifies) {
    Init(100);
    view->MovePanelToItemIndex(10, 400);  // row 10 on the centre
    int begins = 0;
    std::vector<int64_t> snapped;
    view->onBeginDrag.AddListener([&] { ++begins; });
    view->onSnapItemFinished.AddListener([&](int64_t i) { snapped.push_back(i); });

    // Drag left by 430 units: 2.15 rows to the right of row 10.
    ui->InjectPress({640, 360});
    ui->InjectMove({500, 360});
    ui->InjectMove({210, 360});
    ui->InjectRelease({210, 360});
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(snapped.empty());
    Frames(150);
    ASSERT_FALSE(snapped.empty());
    EXPECT_EQ(snapped.size(), 1u);
    int64_t at = snapped.front();
    EXPECT_GE(at, 12);  // inertia may carry it further along
    EXPECT_EQ(view->CurSnapNearestItemIndex(), at);
    EXPECT_NEAR(view->GetShownItemByItemIndex(at)->distanceWithViewPortSnapCenter(), 0, 1e-3f);
}

TEST_F(ListViewTest, SnapTargetScrollsThereAndFinishesOnce) {
    Init(1000);
    view->MovePanelToItemIndex(100, 0);
    std::vector<int64_t> snapped;
    view->onSnapItemFinished.AddListener([&](int64_t i) { snapped.push_back(i); });
    view->SetSnapTargetItemIndex(150);
    Frames(1);
    EXPECT_TRUE(view->isSnapping());
    Frames(200);
    EXPECT_EQ(snapped, (std::vector<int64_t>{150}));
    EXPECT_EQ(view->CurSnapNearestItemIndex(), 150);

    // Finishing at once jumps to a running target.
    view->SetSnapTargetItemIndex(3);
    view->FinishSnapImmediately();
    EXPECT_EQ(snapped.back(), 3);
    EXPECT_FALSE(view->isSnapping());
    EXPECT_EQ(Shown(), (std::vector<int64_t>{1, 2, 3, 4, 5}));
}

TEST_F(ListViewTest, MissingTemplateIsLoggedAndGivesNoRow) {
    LogCapture capture;
    view->InitListView(5, [](ListView& lv, int64_t) { return lv.NewListViewItem("nope"); });
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(capture.Contains("no row template named \"nope\""));
}

// A column whose row 0 sits at the bottom (the ranking): rows stack upwards and a
// downward drag brings the higher rows into view.
class ColumnListViewTest : public UiFixture {};

TEST_F(ColumnListViewTest, BottomToTopStacksRowsUpwardsAndFollowsTheFinger) {
    Json row = Node("row", {0, 0}, {400, 100}, Json::array({{{"type", "Image"}}}));
    Json column =
        Node("column", {0, 0}, {400, 300},
             Json::array({{{"type", "Image"}},
                          {{"type", "RectMask2D"}},
                          {{"type", "ListView"}, {"arrangement", "bottomToTop"}, {"itemSize", 100}}}),
             Json::array({row}));
    BuildCanvas(Json::array({column}));
    auto* list = Get<ListView>("UICanvas/column");
    list->InitListView(50, [](ListView& lv, int64_t) { return lv.NewListViewItem("row"); });
    auto screenY = [&](int64_t index) {
        auto* rt = dynamic_cast<RectTransform*>(list->GetShownItemByItemIndex(index)->transform());
        return rt->LocalToScreen({0, 0}).y;
    };
    // The 300-unit column centred on the 720-unit screen spans y 210..510 (y up): row 0 fills the bottom 100.
    EXPECT_NEAR(screenY(0), 260, 1e-3f);
    EXPECT_NEAR(screenY(2), 460, 1e-3f);
    list->MovePanelToItemIndex(10, 0);
    EXPECT_NEAR(screenY(10), 260, 1e-3f);
    // Dragging down by 150 units shows what lies above: row 10 moves down with the finger.
    ui->InjectPress({640, 400});
    ui->InjectMove({640, 330});
    ui->InjectMove({640, 250});
    ui->InjectRelease({640, 250});
    EXPECT_NEAR(list->scrollPosition(), 1150, 1e-3);
}

}  // namespace
}  // namespace engine::test
