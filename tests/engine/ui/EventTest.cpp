/*
 * Builds small canvases from JSON, sends pointer input at them and checks which widget is hit and
 * which handlers run. Input enters by several routes: injected straight into the UI system,
 * clicked by object path, or queued on the headless driver and handled when frames run. Where the
 * order of events matters, a recorder component on the widget writes into the fixture's shared
 * list, which is compared as a whole. Expected points assume a 1280 x 720 screen, so a widget
 * placed at {0, 0} is centred on (640, 360), with y growing upwards.
 */
#include "UiFixture.h"

#include <fstream>

#include "engine/core/PointerEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "src/core/UIEventListener.h"

namespace engine::test {
namespace {

// Records every pointer event its object receives, as "name:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Borrowed, not owned. It must be set before the first event arrives, because Note
    // dereferences it without a check; EventTest::Record adds the component and sets this in one
    // go.
    std::vector<std::string>* log = nullptr;
    void Note(const char* e) { log->push_back(name() + ":" + e); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("endDrag"); }
};

// With raycast false the image stays in the canvas but hits pass through it to whatever lies
// beneath.
Json Img(bool raycast = true) {
    return {{"type", "Image"}, {"raycastTarget", raycast}};
}

class EventTest : public UiFixture {
protected:
    // The canvas must already be built and the path must exist, as the result of Find is used
    // unchecked. Recorders added in one test share a single list, so their events interleave in
    // the order they happened.
    Recorder* Record(const std::string& path) {
        auto* r = world.Find(path)->AddComponent<Recorder>();
        r->log = &events;
        return r;
    }
    std::vector<std::string> events;
};

TEST_F(EventTest, TopmostWidgetWins) {
    // Three overlapping panels: later siblings are drawn, and hit, on top.
    BuildCanvas(Json::array({Node("back", {0, 0}, {400, 400}, Json::array({Img()})),
                             Node("middle", {50, 0}, {200, 200}, Json::array({Img()})),
                             Node("noTouch", {50, 0}, {100, 100}, Json::array({Img(false)}))}));
    struct Case {
        glm::vec2 point;
        const char* expected;
    };
    // On screen, back spans x 440 to 840, middle 590 to 790 and noTouch 640 to 740. So x = 700 is
    // inside all three and must skip noTouch, while x = 500 is left of middle and reaches back.
    const Case cases[] = {
        {{640, 360}, "UICanvas/middle"},  // under the non-touchable one: falls to the next
        {{700, 360}, "UICanvas/middle"},
        {{500, 360}, "UICanvas/back"},  // outside middle
        {{100, 100}, nullptr},          // empty screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected == nullptr ? "nothing" : c.expected);
        GameObject* hit = ui->Raycast(c.point);
        if (c.expected == nullptr) {
            EXPECT_EQ(hit, nullptr);
        } else {
            // A fatal check, since the next line dereferences the hit.
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->path(), c.expected);
        }
    }
}

TEST_F(EventTest, HigherSortingOrderCanvasIsOnTop) {
    BuildCanvas(Json::array({Node("a", {0, 0}, {100, 100}, Json::array({Img()}))}),
                Json::array({{{"type", "Canvas"}}}));
    // A second root with its own Canvas, outside the one BuildCanvas made. Both hold a 100 x 100
    // image at the screen centre, so the sorting order of 5 is what decides between them.
    Json top = {{"name", "Popup"},
                {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"sortingOrder", 5}}}},
                {"children", {Node("b", {0, 0}, {100, 100}, Json::array({Img()}))}}};
    // Made first, but sorted above the other canvas.
    world.InstantiateDocument(top, nullptr, "popup");
    ASSERT_NE(ui->Raycast({640, 360}), nullptr);
    EXPECT_EQ(ui->Raycast({640, 360})->path(), "Popup/b");
}

TEST_F(EventTest, CanvasGroupWithoutBlocksRaycastsLetsTouchesThrough) {
    BuildCanvas(Json::array({Node("under", {0, 0}, {300, 300}, Json::array({Img()})),
                             Node("overlay", {0, 0}, {300, 300},
                                  Json::array({{{"type", "CanvasGroup"}, {"blocksRaycasts", false}}}),
                                  Json::array({Node("inner", {0, 0}, {300, 300}, Json::array({Img()}))}))}));
    EXPECT_EQ(ui->Raycast({640, 360})->path(), "UICanvas/under");
    // Changed on the live component with no layout or frame in between, so the next raycast has to
    // read the current flag. The overlay has no image of its own; the flag acts on the child
    // inside it.
    Get<CanvasGroup>("UICanvas/overlay")->blocksRaycasts = true;
    EXPECT_EQ(ui->Raycast({640, 360})->path(), "UICanvas/overlay/inner");
}

TEST_F(EventTest, ClickSequenceBubblesToTheButtonAndRunsOnClick) {
    BuildCanvas(Json::array({Node("btn", {0, 0}, {200, 80}, Json::array({Img(), {{"type", "Button"}}}),
                                  Json::array({Node("label", {0, 0}, {200, 80}, Json::array({Img()}))}))}));
    // The recorder sits on the button, not on the label that is hit, so an entry in the list
    // proves the event travelled up to the parent.
    Record("UICanvas/btn");
    int clicks = 0;
    Get<Button>("UICanvas/btn")->onClick.AddListener([&] { ++clicks; });
    ui->InjectPress({640, 360});
    ui->InjectRelease({640, 360});
    EXPECT_EQ(clicks, 1);
    // The child label takes the touch; the button is the nearest parent that handles it.
    EXPECT_EQ(events, (std::vector<std::string>{"btn:enter", "btn:down", "btn:up", "btn:click", "btn:exit"}));
    // The selection also goes to the button that handled the press, not to the label under the
    // pointer.
    EXPECT_EQ(ui->currentSelectedGameObject(), world.Find("UICanvas/btn"));
}

TEST_F(EventTest, ReleaseElsewhereOrDisabledButtonGivesNoClick) {
    BuildCanvas(Json::array({Node("btn", {0, 0}, {200, 80}, Json::array({Img(), {{"type", "Button"}}})),
                             Node("other", {0, 200}, {200, 80}, Json::array({Img()}))}));
    auto* button = Get<Button>("UICanvas/btn");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    ui->InjectPress({640, 360});
    // The button covers y 320 to 400 and the other widget y 520 to 600, so this release lands
    // squarely on the second one. A click needs press and release to resolve to the same handler.
    ui->InjectRelease({640, 560});
    EXPECT_EQ(clicks, 0) << "released over another widget";

    button->SetInteractable(false);
    // Click returns whether the widget could be hit, not whether it reacted, so the counter has to
    // be checked separately.
    EXPECT_TRUE(ui->Click("UICanvas/btn"));  // it is hit, but does nothing
    EXPECT_EQ(clicks, 0) << "not interactable";

    button->SetInteractable(true);
    // The group goes on the canvas root, two levels of concern away from the button's own flag,
    // which is true again here. The button must combine both: its state reads Disabled although
    // nothing was set on it directly.
    world.Find("UICanvas")->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_TRUE(ui->Click("UICanvas/btn"));
    EXPECT_EQ(clicks, 0) << "a canvas group above turns interaction off";
    EXPECT_EQ(button->currentState(), Selectable::State::Disabled);

    Get<CanvasGroup>("UICanvas")->interactable = true;
    EXPECT_TRUE(ui->Click("UICanvas/btn"));
    // One click in total: the three earlier attempts left no pending click behind, and lifting the
    // group's block is enough to make the button work again.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, ClickReachesUIEventListener) {
    BuildCanvas(Json::array({Node("PopPanel", {0, 0}, {600, 400}, Json::array({Img()}),
                                  Json::array({Node("btn", {100, 50}, {120, 60}, Json::array({Img()}))}))}));
    GameObject* btn = world.Find("UICanvas/PopPanel/btn");
    GameObject* clicked = nullptr;
    // This widget has an Image but no Button, so the click can reach the callback only through the
    // listener. The lambda holds a reference to the local variable, which must outlive the click
    // below.
    reef::UIEventListener::GET(btn)->OnClick +=
        reef::UIEventProxy::FromFunction([&](GameObject* go) { clicked = go; });
    EXPECT_TRUE(ui->Click("UICanvas/PopPanel/btn"));
    EXPECT_EQ(clicked, btn);
}

TEST_F(EventTest, ClickByNameReportsMissingAndCoveredWidgets) {
    BuildCanvas(Json::array({Node("btn", {0, 0}, {100, 100}, Json::array({Img(), {{"type", "Button"}}})),
                             Node("cover", {0, 0}, {300, 300}, Json::array({Img()}))}));
    // Starts capturing before the clicks, so that the reason logged by each refusal can be
    // checked. The two failures must be told apart: a path that finds nothing, and a widget hidden
    // by a later sibling.
    LogCapture capture;
    EXPECT_FALSE(ui->Click("UICanvas/nothing"));
    EXPECT_TRUE(capture.Contains("no active object \"UICanvas/nothing\""));
    EXPECT_FALSE(ui->Click("UICanvas/btn"));
    EXPECT_TRUE(capture.Contains("covered by UICanvas/cover"));
}

TEST_F(EventTest, ScriptedClickThroughTheHeadlessDriver) {
    BuildCanvas(Json::array({Node(
        "bg", {0, 0}, {600, 400}, Json::array({Img()}),
        Json::array({Node("btn", {100, 50}, {120, 60}, Json::array({Img(), {{"type", "Button"}}}))}))}));
    // Zero stands for "not clicked yet"; the callback replaces it with the frame on which it ran.
    uint64_t clickedOnFrame = 0;
    Get<Button>("UICanvas/bg/btn")->onClick.AddListener([&] { clickedOnFrame = world.time().frameCount; });
    std::filesystem::path script = std::filesystem::temp_directory_path() / "reef_ui_click_script.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement. A named
    // stream still open at LoadScript could leave the file empty or cut short.
    std::ofstream(script) << R"([{"frame": 3, "action": "click", "target": "UICanvas/bg/btn"}])";
    ASSERT_TRUE(driver->LoadScript(script));
    // Runs past the scripted frame, so a click that came late would still be recorded, with the
    // wrong frame number.
    Frames(5);
    EXPECT_EQ(clickedOnFrame, 3u);
    std::filesystem::remove(script);

    // The same action without its target: loading must fail at once rather than when the frame
    // comes round.
    std::ofstream(script) << R"([{"frame": 3, "action": "click"}])";
    LogCapture capture;
    EXPECT_FALSE(driver->LoadScript(script));
    EXPECT_TRUE(capture.Contains("needs a \"target\""));
    std::filesystem::remove(script);
}

TEST_F(EventTest, MousePressAndReleaseThroughInputAndPointerOverInterface) {
    BuildCanvas(Json::array({Node("btn", {0, 0}, {200, 80}, Json::array({Img(), {{"type", "Button"}}}))}));
    int clicks = 0;
    Get<Button>("UICanvas/btn")->onClick.AddListener([&] { ++clicks; });
    // The driver queues input, so nothing is seen until a frame runs. This point is far outside
    // the button, which spans x 540 to 740 and y 320 to 400.
    driver->Press({100, 100});
    Frames(1);
    EXPECT_FALSE(ui->IsPointerOverGameObject());
    // The release of the first press and the new press are queued together and handled within one
    // frame, in this order.
    driver->Release({100, 100});
    driver->Press({640, 360});
    Frames(1);
    EXPECT_TRUE(ui->IsPointerOverGameObject());
    EXPECT_EQ(clicks, 0);
    // A few pixels away from the press but still on the button, so it counts as a click and not as
    // a drag.
    driver->Release({645, 362});
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, DragGoesToTheScrollViewAndCancelsTheRowClick) {
    Json row = Node("row", {0, 0}, {300, 100}, Json::array({Img(), {{"type", "Button"}}}));
    // Pins the row to the top centre of the content; the content is pinned to the view in the same
    // way. Element 0 of a node's components is its RectTransform. The view covers y 210 to 510, so
    // the row starts out at y 410 to 510.
    row["components"][0]["pivot"] = {0.5, 1};
    row["components"][0]["anchorMin"] = {0.5, 1};
    row["components"][0]["anchorMax"] = {0.5, 1};
    Json content = Node("content", {0, 0}, {300, 1000}, Json::array(), Json::array({row}));
    content["components"][0]["pivot"] = {0.5, 1};
    content["components"][0]["anchorMin"] = {0.5, 1};
    content["components"][0]["anchorMax"] = {0.5, 1};
    Json view =
        Node("view", {0, 0}, {300, 300},
             Json::array({Img(),
                          {{"type", "RectMask2D"}},
                          {{"type", "ScrollRect"}, {"content", "view/content"}, {"horizontal", false}}}),
             Json::array({content}));
    BuildCanvas(Json::array({view}));
    Record("UICanvas/view");
    int clicks = 0;
    Get<Button>("UICanvas/view/content/row")->onClick.AddListener([&] { ++clicks; });
    auto* scroll = Get<ScrollRect>("UICanvas/view");
    RectTransform* contentRt = Rect("UICanvas/view/content");
    // The document names the content by a path; this checks that the path was resolved to the live
    // transform before the drag relies on it.
    ASSERT_EQ(scroll->content.get(), contentRt);

    ui->InjectPress({640, 450});  // on the row's button
    ui->InjectMove({640, 455});   // under the drag threshold
    // Beyond the threshold and also above the view's top edge at 510, which is why the exit is
    // recorded before the drag begins.
    ui->InjectMove({640, 530});
    ui->InjectMove({640, 550});
    ui->InjectRelease({640, 550});
    EXPECT_EQ(clicks, 0);
    // The finger leaves the view on its way up; the drag still belongs to it.
    EXPECT_EQ(events, (std::vector<std::string>{"view:enter", "view:exit", "view:beginDrag", "view:drag",
                                                "view:drag", "view:endDrag"}));
    // The whole distance from the press counts, 550 - 450 = 100, including the first 5 pixels that
    // were under the threshold.
    EXPECT_FLOAT_EQ(contentRt->anchoredPosition().y, 100);

    // Dragged past the start, the content springs back once released.
    ui->InjectPress({640, 450});
    // Moves 150 down from an offset of 100, which takes the content past its start to a negative
    // offset. The exact value depends on the elastic resistance, so only the sign is checked.
    ui->InjectMove({640, 300});
    ui->InjectRelease({640, 300});
    EXPECT_LT(contentRt->anchoredPosition().y, 0);
    Frames(50);
    EXPECT_NEAR(contentRt->anchoredPosition().y, 0, 0.5f);
}

}  // namespace
}  // namespace engine::test
