/*
 * Checks where rectangles end up on screen: anchors, pivots and offsets, canvas scaling, and the
 * layout groups that size and place their children. Tests describe a hierarchy in JSON, build it
 * under a canvas and read screenRect or size back by object path. Changes to a RectTransform are
 * expected to show at once, whereas changes to the screen, the scaler, the settings or the groups
 * are read after UpdateLayout. Several tests loop over a case table and destroy the canvas at the
 * end of each round, because the next round uses the same paths.
 */
#include "UiFixture.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Environment.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::test {
namespace {

class LayoutTest : public UiFixture {};

// One rectangle given by its five layout values. The anchors are fractions of the parent;
// sizeDelta is added to the span between them, so with equal anchors it is the size itself and
// with stretched anchors a negative value is an inset.
struct RectCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect expected;  // screen pixels inside a 400 x 200 parent whose lower-left is at (100, 50)
};

TEST_F(LayoutTest, AnchorsPivotsAndStretchPlaceTheRect) {
    // The rectangle's pivot lands on the anchor plus anchoredPosition. For the top-left case the
    // anchor is (100, 250), the pivot (105, 245), and a height of 20 below it gives y = 225. For
    // the 10 inset the width is 400 - 20 = 380, centred in the parent, so x = 110.
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {100, 40},
         {260, 110, 100, 40}},
        {"top-left anchor, top-left pivot", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 20}, {105, 225, 50, 20}},
        {"bottom-right anchor, centre pivot",
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {0, 0},
         {20, 20},
         {490, 40, 20, 20}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        {"stretch with a 10 inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60, 380, 180}},
        {"horizontal stretch at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 220, 400, 30}},
        {"stretch, pivot at a corner, moved", {0, 0}, {1, 1}, {0, 0}, {15, 5}, {-30, 0}, {115, 55, 370, 200}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        Json child = {{"name", "child"},
                      {"components",
                       {{{"type", "RectTransform"},
                         {"anchorMin", {c.anchorMin.x, c.anchorMin.y}},
                         {"anchorMax", {c.anchorMax.x, c.anchorMax.y}},
                         {"pivot", {c.pivot.x, c.pivot.y}},
                         {"sizeDelta", {c.sizeDelta.x, c.sizeDelta.y}},
                         {"anchoredPosition", {c.anchoredPosition.x, c.anchoredPosition.y}}}}}};
        // With anchors and pivot all at zero, anchoredPosition is directly the parent's lower-left
        // corner on screen, which keeps the expected values easy to work out by hand.
        Json parent = {{"name", "parent"},
                       {"components",
                        {{{"type", "RectTransform"},
                          {"anchorMin", {0, 0}},
                          {"anchorMax", {0, 0}},
                          {"pivot", {0, 0}},
                          {"sizeDelta", {400, 200}},
                          {"anchoredPosition", {100, 50}}}}},
                       {"children", {child}}};
        GameObject* canvas = BuildCanvas(Json::array({parent}));
        ui->UpdateLayout();
        UiRect r = Rect("UICanvas/parent/child")->screenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
        // The next case builds the same names again, so the old canvas has to be gone at once or
        // the lookup by path could find the earlier child.
        world.DestroyImmediate(canvas);
    }
}

// offsetMin and offsetMax are the distances of the lower-left and upper-right corners from their
// anchors. On the full 1280 x 720 canvas the right edge is 1280 - 30 = 1250 and the top 720 - 40 =
// 680. Reading the offsets back must give the numbers that went in, even though they can be
// expressed as size and position.
TEST_F(LayoutTest, OffsetsAreAnotherViewOfSizeAndPosition) {
    BuildCanvas(Json::array({{{"name", "panel"},
                              {"components",
                               {{{"type", "RectTransform"},
                                 {"anchorMin", {0, 0}},
                                 {"anchorMax", {1, 1}},
                                 {"offsetMin", {10, 20}},
                                 {"offsetMax", {-30, -40}}}}}}}));
    ui->UpdateLayout();
    RectTransform* rt = Rect("UICanvas/panel");
    UiRect r = rt->screenRect();
    EXPECT_FLOAT_EQ(r.x, 10);
    EXPECT_FLOAT_EQ(r.y, 20);
    EXPECT_FLOAT_EQ(r.xMax(), 1250);
    EXPECT_FLOAT_EQ(r.yMax(), 680);
    EXPECT_EQ(rt->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-30, -40));
}

TEST_F(LayoutTest, ChildrenFollowWhenTheParentResizesOrMoves) {
    // A child of zero size anchored to the parent's top-right corner, so its own origin marks that
    // corner exactly.
    Json child = Node("child", {0, 0}, {0, 0});
    child["components"][0]["anchorMin"] = {1, 1};
    child["components"][0]["anchorMax"] = {1, 1};
    BuildCanvas(Json::array({Node("parent", {0, 0}, {200, 100}, Json::array(), Json::array({child}))}));
    RectTransform* parent = Rect("UICanvas/parent");
    RectTransform* kid = Rect("UICanvas/parent/child");
    // The parent is centred on (640, 360), so its corner is at 640 + 100 and 360 + 50. No layout
    // pass is run anywhere in this test: each query has to give the position after the latest
    // change.
    EXPECT_EQ(kid->LocalToScreen({0, 0}), glm::vec2(740, 410));
    parent->SetSizeDelta({400, 300});
    // Growing about the centred pivot moves the corner by half of the added size, 100 right and
    // 100 up.
    EXPECT_EQ(kid->LocalToScreen({0, 0}), glm::vec2(840, 510));
    // A move through the plain transform keeps the anchored position in step.
    parent->SetLocalPosition(parent->localPosition() + glm::vec3(5, 6, 0));
    EXPECT_EQ(parent->anchoredPosition(), glm::vec2(5, 6));
    EXPECT_EQ(kid->LocalToScreen({0, 0}), glm::vec2(845, 516));
    // Scale and rotation apply around the pivot.
    parent->SetLocalScale({0.5f, 0.5f, 1});
    // The pivot now sits at (645, 366). Half of the 400 x 300 size is (200, 150), and the scale of
    // 0.5 brings that to (100, 75).
    EXPECT_EQ(kid->LocalToScreen({0, 0}), glm::vec2(645 + 100, 366 + 75));
}

// A full-screen panel as templates are written: a stretched frame with a bar
// along its top, a widget pinned to the top-right corner and one in the middle.
Json PanelTemplate(const std::string& name) {
    // Size means sizeDelta here: a plain size where the anchors coincide, an amount added to the
    // parent's size along an axis where they are apart.
    auto rect = [](glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
        return Json{{"type", "RectTransform"},
                    {"anchorMin", {anchorMin.x, anchorMin.y}},
                    {"anchorMax", {anchorMax.x, anchorMax.y}},
                    {"pivot", {pivot.x, pivot.y}},
                    {"sizeDelta", {size.x, size.y}},
                    {"anchoredPosition", {pos.x, pos.y}}};
    };
    Json image = {{"type", "Image"}};
    // Stretched in width only. It is 10 narrower than the frame, fixed at 40 high, and hangs 5
    // below the frame's top edge.
    Json bar = {{"name", "bar"},
                {"components", {rect({0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {-10, 40}), image}}};
    // Stays 20 in from the left and right and 10 in from the top and bottom. Under a 600 x 300
    // parent it is 560 x 280, which makes the bar inside it 550 wide.
    Json frame = {{"name", "frame"},
                  {"components", {rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}), image}},
                  {"children", {bar}}};
    Json corner = {{"name", "corner"},
                   {"components", {rect({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {120, 60}), image}}};
    Json middle = {
        {"name", "middle"},
        {"components", {rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {200, 100}), image}}};
    // The root is fully stretched with no size of its own, so its dimensions come from the parent.
    // That is what makes the template sensitive to being laid out against the wrong parent.
    return {{"name", name},
            {"components", {rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})}},
            {"children", {frame, corner, middle}}};
}

// Suffixes added to the panel's path to reach each part. The order matters: the move test takes
// index 3 of the matching list to be the corner widget.
const char* const kPanelParts[] = {"", "/frame", "/frame/bar", "/corner", "/middle"};

// Where the panel starts. Root and BoxA build the panel itself and move it with SetParent; Asset,
// LiveCopy and LiveInBox build an original and place a copy of it with Instantiate.
enum class From { Root, Asset, LiveCopy, LiveInBox, BoxA };
enum class To { Canvas, BoxB };
// World applies to the SetParent cases, so pair it with Root or BoxA. The branch that makes copies
// does not read it, and a World case skips the hit test at the end.
enum class Keep { Local, World };

struct MoveCase {
    const char* what;
    From from;
    To to;
    Keep keep;
};

// Each case first builds a reference panel directly under the destination, notes its rectangles
// and removes it. The panel under test then arrives by the case's own route and must match part by
// part, so no expected numbers are written by hand.
TEST_F(LayoutTest, TemplateMovedUnderASizedParentIsLaidOutAgainstIt) {
    const MoveCase cases[] = {
        {"built as a root, then parented to the canvas", From::Root, To::Canvas, Keep::Local},
        {"template asset instantiated under the canvas", From::Asset, To::Canvas, Keep::Local},
        {"copy of a live root instantiated under the canvas", From::LiveCopy, To::Canvas, Keep::Local},
        {"copy of a template living in a box, instantiated in another", From::LiveInBox, To::BoxB,
         Keep::Local},
        {"re-parented from one box to another", From::BoxA, To::BoxB, Keep::Local},
        {"re-parented from a box to the canvas", From::BoxA, To::Canvas, Keep::Local},
        {"built as a root, parented keeping its world place", From::Root, To::Canvas, Keep::World},
        {"re-parented between boxes keeping its world place", From::BoxA, To::BoxB, Keep::World},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Json boxA = Node("boxA", {100, 50}, {400, 200});
        Json boxB = Node("boxB", {560, 300}, {600, 300});
        // Makes each box's position its lower-left corner. boxA then covers x 100 to 500 and y 50
        // to 250, boxB x 560 to 1160 and y 300 to 600. They differ in place and size, so a panel
        // still laid out against the old box cannot match by chance.
        for (Json* box : {&boxA, &boxB}) {
            (*box)["components"][0]["anchorMin"] = {0, 0};
            (*box)["components"][0]["anchorMax"] = {0, 0};
            (*box)["components"][0]["pivot"] = {0, 0};
        }
        GameObject* canvas = BuildCanvas(Json::array({boxA, boxB}));
        ui->UpdateLayout();
        Transform* target = c.to == To::Canvas ? canvas->transform() : Rect("UICanvas/boxB");
        const std::string targetPath = c.to == To::Canvas ? "UICanvas" : "UICanvas/boxB";

        // What the panel looks like when built where it ends up.
        GameObject* ref = world.InstantiateDocument(PanelTemplate("panel"), target, "reference panel");
        std::vector<UiRect> expected;
        for (const char* part : kPanelParts) {
            expected.push_back(Rect(targetPath + "/panel" + part)->screenRect());
        }
        // The reference pivot is noted before the reference goes; world-keeping moves are measured
        // against it.
        glm::vec2 refPivot = Rect(targetPath + "/panel")->LocalToScreen({0, 0});
        // Removed straight away, since the panel under test takes the same path and would
        // otherwise be confused with it or covered by it.
        world.DestroyImmediate(ref);

        GameObject* original = nullptr;
        GameObject* panel = nullptr;
        switch (c.from) {
            case From::Root:
                panel = world.InstantiateDocument(PanelTemplate("panel"), nullptr, "test panel");
                break;
            case From::Asset:
                original =
                    world.CreateAsset(std::make_shared<const Json>(PanelTemplate("panel")), "UI/panel");
                break;
            case From::LiveCopy:
                // Named differently from the final panel, so that lookups by path cannot pick the
                // original in place of its copy.
                original = world.InstantiateDocument(PanelTemplate("original"), nullptr, "test panel");
                break;
            case From::LiveInBox:
                original =
                    world.InstantiateDocument(PanelTemplate("original"), Rect("UICanvas/boxA"), "test panel");
                break;
            case From::BoxA:
                panel =
                    world.InstantiateDocument(PanelTemplate("panel"), Rect("UICanvas/boxA"), "test panel");
                break;
        }
        // Exactly one of the two is set by the switch, and which one decides whether the panel is
        // moved or copied below.
        ASSERT_TRUE(panel != nullptr || original != nullptr);
        glm::vec2 shift(0.0f);
        if (panel != nullptr) {
            auto* rt = dynamic_cast<RectTransform*>(panel->transform());
            if (c.keep == Keep::World) {
                // Must be measured before SetParent. From boxA to boxB the pivots are the box
                // centres, (300, 150) and (860, 450), so the shift is (-560, -300). The panel then
                // takes boxB's size of 600 x 300 but stays centred on (300, 150).
                shift = rt->LocalToScreen({0, 0}) - refPivot;
            }
            rt->SetParent(target, c.keep == Keep::World);
        } else {
            panel = world.Instantiate(original, target);
            ASSERT_NE(panel, nullptr);
            // The copy comes from an object with another name in some cases, and the checks below
            // find it by this one.
            panel->SetName("panel");
        }

        // No frame and no layout pass in between: the rects are final at once.
        for (size_t i = 0; i < std::size(kPanelParts); ++i) {
            SCOPED_TRACE(kPanelParts[i]);
            UiRect r = Rect(targetPath + "/panel" + kPanelParts[i])->screenRect();
            // The shift applies to position alone. A panel that keeps its world place is still
            // stretched to the new parent's size, so widths and heights are compared without it.
            EXPECT_NEAR(r.x, expected[i].x + shift.x, 1e-3f);
            EXPECT_NEAR(r.y, expected[i].y + shift.y, 1e-3f);
            EXPECT_NEAR(r.width, expected[i].width, 1e-3f);
            EXPECT_NEAR(r.height, expected[i].height, 1e-3f);
        }
        // Skipped for world-keeping moves because the point comes from the unshifted reference,
        // where the moved corner no longer is.
        if (c.keep == Keep::Local) {
            // Hit testing sees the corner widget where it is drawn.
            EXPECT_EQ(ui->Raycast(expected[3].center()), world.Find(targetPath + "/panel/corner"));
        }
        // The panel, and in one case the original, live under this canvas. They are destroyed
        // before it so that neither pointer is used after its parent has taken it down.
        world.DestroyImmediate(panel);
        if (original != nullptr) {
            world.DestroyImmediate(original);
        }
        world.DestroyImmediate(canvas);
    }
}

// Ways in which the parent's rectangle can change after its children were laid out, each going
// through a different setter or, for the last one, through the screen.
enum class Resize { SizeDelta, Offsets, StretchAnchors, Pivot, ScreenAndScaler };

struct ResizeCase {
    const char* what;
    Resize how;
};

// The first panel is built before the change and a second one after it, in the same box. Both must
// agree part by part, so a new kind of change can be added without working out the rectangles it
// leads to.
TEST_F(LayoutTest, ChildrenFollowAParentResizedAfterThey) {
    const ResizeCase cases[] = {
        {"size set", Resize::SizeDelta},
        {"offsets set", Resize::Offsets},
        {"anchors stretched", Resize::StretchAnchors},
        {"pivot moved", Resize::Pivot},
        {"screen resized under a canvas scaler", Resize::ScreenAndScaler},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case changes the screen, so each round sets it again and does not depend on the
        // order of the table.
        world.screen() = {1280, 720};
        GameObject* canvas =
            BuildCanvas(Json::array({Node("box", {0, 0}, {400, 200})}),
                        Json::array({{{"type", "CanvasScaler"}, {"referenceResolution", {1280, 720}}}}));
        ui->UpdateLayout();
        world.InstantiateDocument(PanelTemplate("panel"), Rect("UICanvas/box"), "test panel");
        RectTransform* box = Rect("UICanvas/box");
        switch (c.how) {
            case Resize::SizeDelta:
                box->SetSizeDelta({700, 500});
                break;
            case Resize::Offsets:
                // Moves the upper-right corner alone. The box grows from 400 x 200 to 550 x 280
                // and its centre shifts as well, so both stretched and corner-pinned children have
                // to move.
                box->SetOffsetMax(box->offsetMax() + glm::vec2(150, 80));
                break;
            case Resize::StretchAnchors:
                box->SetAnchorMin({0.1f, 0.2f});
                box->SetAnchorMax({0.6f, 0.9f});
                break;
            case Resize::Pivot:
                box->SetPivot({0, 1});
                break;
            case Resize::ScreenAndScaler:
                // A 4:3 screen against a 16:9 reference, so the canvas cannot keep its size in
                // units whatever the scale. The screen is a plain value that the scaler takes up
                // during a layout pass, which is why this case calls UpdateLayout and the others
                // do not.
                world.screen() = {1920, 1440};
                ui->UpdateLayout();
                break;
        }
        // A panel built after the change shows where the first one must be.
        world.InstantiateDocument(PanelTemplate("ref"), box, "reference panel");
        for (const char* part : kPanelParts) {
            SCOPED_TRACE(part);
            UiRect want = Rect(std::string("UICanvas/box/ref") + part)->screenRect();
            UiRect got = Rect(std::string("UICanvas/box/panel") + part)->screenRect();
            EXPECT_NEAR(got.x, want.x, 1e-3f);
            EXPECT_NEAR(got.y, want.y, 1e-3f);
            EXPECT_NEAR(got.width, want.width, 1e-3f);
            EXPECT_NEAR(got.height, want.height, 1e-3f);
        }
        world.DestroyImmediate(canvas);
    }
}

// A match of 0 takes the scale from the width, 1 from the height, and values between blend the two
// ratios.
struct ScalerCase {
    int width, height;
    float match;
    float expectedScale;
};

TEST_F(LayoutTest, CanvasScalerMatchesWidthOrHeight) {
    // The blend is geometric: at 2560 x 720 the ratios are 2 and 1, and a match of 0.5 gives the
    // square root of 2, not 1.5. At 1920 x 1080 both ratios are 1.5, so the match makes no
    // difference.
    const ScalerCase cases[] = {
        {1280, 720, 0, 1},
        {2560, 1440, 0, 2},
        {2560, 720, 0, 2},
        {2560, 720, 1, 1},
        {2560, 720, 0.5f, std::sqrt(2.0f)},
        {640, 720, 0, 0.5f},
        {1920, 1080, 0.3f, 1.5f},
    };
    BuildCanvas(Json::array({Node("box", {0, 0}, {100, 100})}),
                Json::array({{{"type", "CanvasScaler"}, {"referenceResolution", {1280, 720}}}}));
    auto* scaler = Get<CanvasScaler>("UICanvas");
    auto* canvas = Get<Canvas>("UICanvas");
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        // One canvas serves the whole table. Both the match and the screen are set before the
        // layout pass that reads them.
        scaler->matchWidthOrHeight = c.match;
        world.screen() = {c.width, c.height};
        ui->UpdateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f);
        // The canvas covers the screen, and a centred box keeps its size in canvas units.
        UiRect screen = Rect("UICanvas")->screenRect();
        EXPECT_NEAR(screen.width, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(screen.height, static_cast<float>(c.height), 1e-2f);
        UiRect box = Rect("UICanvas/box")->screenRect();
        // Units become pixels through the scale, so the 100-unit box is 200 pixels wide at scale
        // 2, while its centre stays at half the screen width.
        EXPECT_NEAR(box.width, 100 * c.expectedScale, 1e-2f);
        EXPECT_NEAR(box.center().x, static_cast<float>(c.width) / 2, 1e-2f);
    }
}

TEST_F(LayoutTest, ExpandingCanvasAlwaysHoldsTheWholeReference) {
    BuildCanvas(Json::array({Node("box", {0, 0}, {100, 100})}),
                Json::array({{{"type", "CanvasScaler"},
                              {"referenceResolution", {1280, 720}},
                              {"screenMatchMode", "expand"}}}));
    auto* canvas = Get<Canvas>("UICanvas");
    // Each pair is a screen in pixels and the canvas size in units that it should give. Expand
    // takes the smaller ratio: 800 x 720 has 0.625 and 1, so the canvas is 800 / 0.625 = 1280 by
    // 720 / 0.625 = 1152. The shorter direction fits the reference and the other gains room.
    const std::pair<glm::ivec2, glm::vec2> cases[] = {
        {{1280, 720}, {1280, 720}},  {{800, 720}, {1280, 1152}}, {{1024, 768}, {1280, 960}},
        {{1920, 1080}, {1280, 720}}, {{1680, 720}, {1680, 720}}, {{2560, 1080}, {1706.667f, 720}},
    };
    for (const auto& [screen, canvasSize] : cases) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        world.screen() = {screen.x, screen.y};
        ui->UpdateLayout();
        const glm::vec2 size = Rect("UICanvas")->size();
        EXPECT_NEAR(size.x, canvasSize.x, 0.01f);
        EXPECT_NEAR(size.y, canvasSize.y, 0.01f);
        // Stated apart from the table values, as this is the promise of the mode: neither side may
        // fall below the reference, give or take rounding.
        EXPECT_GE(size.x, 1280 - 0.01f);
        EXPECT_GE(size.y, 720 - 0.01f);
        EXPECT_NEAR(canvas->scaleFactor() * size.x, static_cast<float>(screen.x), 0.05f);
    }
}

// The player's interface scale: the canvas grows with it as far as the layout's minimum room
// is left and shrinks freely; presses land on what is drawn at every size.
TEST_F(LayoutTest, TheInterfaceScaleGrowsTheCanvasAsFarAsItsRoomAllowsAndPressesFollow) {
    // The box is placed away from the centre on purpose. Its position then moves with the scale,
    // so a hit test using another scale than the drawing would miss it.
    BuildCanvas(Json::array({Node("box", {300, 200}, {100, 100},
                                  Json::array({{{"type", "Image"}, {"raycastTarget", true}}}))}),
                Json::array({{{"type", "CanvasScaler"},
                              {"referenceResolution", {1280, 720}},
                              {"screenMatchMode", "expand"},
                              {"minimumRoom", {1150, 648}}}}));
    auto* canvas = Get<Canvas>("UICanvas");
    auto& settings = world.Service<Environment>().settings;
    struct Case {
        glm::ivec2 screen;
        Json setting;
        float scale;
    };
    // The scale at which a screen holds just the room.
    const auto room = [](float w, float h) { return std::min(w / 1150.0f, h / 648.0f); };
    // The setting multiplies the scale that expand gives, then the room limits it. At 1920 x 1080
    // that is 1.5 x 0.8 = 1.2, while 1.5 x 1.5 = 2.25 is held to 1080 / 648 = 1.667. At 1024 x 768
    // the width decides: 1024 / 1150 = 0.89. Settings below the range count as 0.8, and one that
    // is not a number as 1.
    const Case cases[] = {
        {{1280, 720}, 1.0, 1.0f},
        {{1280, 720}, 0.8, 0.8f},
        {{1280, 720}, 1.5, room(1280, 720)},  // held to the room
        {{1280, 720}, 1.05, 1.05f},
        {{1920, 1080}, 0.8, 1.2f},
        {{1920, 1080}, 1.5, room(1920, 1080)},
        {{1024, 768}, 1.5, room(1024, 768)},
        {{1280, 720}, 3.0, room(1280, 720)},  // above the bounds: 150 %
        {{1280, 720}, 0.1, 0.8f},
        {{1280, 720}, "large", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " " + c.setting.dump());
        world.screen() = {c.screen.x, c.screen.y};
        settings.Set(UiSystem::kInterfaceScaleKey, c.setting);
        ui->UpdateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f);
        const glm::vec2 centre = CentreOf("UICanvas/box");
        EXPECT_EQ(ui->Raycast(centre), world.Find("UICanvas/box")) << "a press on the drawn box meets it";
        // Half the box in pixels. At scale 1.2 that is 60, so a press 62 from the centre must miss
        // and one at 58 must hit, which pins the hit area to the drawn edge within 2 pixels.
        const float half = 50.0f * canvas->scaleFactor();
        EXPECT_EQ(ui->Raycast(centre + glm::vec2(half + 2, 0)), nullptr) << "and just beside it misses";
        EXPECT_NE(ui->Raycast(centre + glm::vec2(half - 2, 0)), nullptr);
    }
    // A bad value is logged once, not at every layout.
    LogCapture capture;
    // Capturing starts after the table, so the warning for its own bad entry is not counted. A
    // different bad text is used here, which must be reported afresh, and the second layout must
    // stay silent.
    settings.Set(UiSystem::kInterfaceScaleKey, "huge");
    ui->UpdateLayout();
    ui->UpdateLayout();
    EXPECT_EQ(capture.Count(LogLevel::Warning, "uiScale"), 1);
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndFitterSizesContent) {
    Json rows = Json::array();
    for (int i = 0; i < 3; ++i) {
        // Preferred heights of 30, 40 and 50. The 50 x 10 size given to the node should be
        // overridden, because the group controls both directions.
        rows.push_back(Node("row" + std::to_string(i), {0, 0}, {50, 10},
                            Json::array({{{"type", "LayoutElement"}, {"preferredHeight", 30 + 10 * i}}})));
    }
    // The list's own height of 10 is a placeholder that the fitter replaces with the content's
    // height. The first two padding numbers apply to the sides and the last two to the top and
    // bottom.
    Json list = Node("list", {0, 0}, {200, 10},
                     Json::array({{{"type", "VerticalLayoutGroup"},
                                   {"padding", {5, 5, 10, 10}},
                                   {"spacing", 4},
                                   {"childControlHeight", true},
                                   {"childControlWidth", true},
                                   {"childForceExpandWidth", true}},
                                  {{"type", "ContentSizeFitter"}, {"verticalFit", "preferredSize"}}}),
                     rows);
    BuildCanvas(Json::array({list}));
    ui->UpdateLayout();
    // 10 + 30 + 4 + 40 + 4 + 50 + 10
    EXPECT_FLOAT_EQ(Rect("UICanvas/list")->size().y, 148);
    UiRect listRect = Rect("UICanvas/list")->screenRect();
    // Walks down the list from the inner top edge. With y growing upwards, each row lowers it by
    // its height and the spacing of 4.
    float top = listRect.yMax() - 10;
    const float heights[] = {30, 40, 50};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        UiRect r = Rect("UICanvas/list/row" + std::to_string(i))->screenRect();
        EXPECT_FLOAT_EQ(r.yMax(), top);
        EXPECT_FLOAT_EQ(r.height, heights[i]);
        EXPECT_FLOAT_EQ(r.x, listRect.x + 5);
        // The full 200 less 5 of padding on each side; the rows have no preferred width, so this
        // comes from the forced expansion.
        EXPECT_FLOAT_EQ(r.width, 190);
        top -= heights[i] + 4;
    }
}

TEST_F(LayoutTest, RowTooLongForItsGroupShrinksItsChildrenTowardsTheirMinimum) {
    // With 20 children the preferred total of 160 + 38 does not fit, so the 62 left after spacing
    // is shared out as 3.1 each. With 40 children the share would be (100 - 78) / 40 = 0.55, below
    // the minimum of 2, so the minimum wins and the row runs over.
    struct Case {
        int count;
        float expectedWidth;  // of each child in a 100-wide row with 2 of spacing
    } cases[] = {
        {5, 8},      // 5 x 8 + 4 x 2 = 48: room to spare, preferred widths
        {10, 8},     // 98: just fits
        {20, 3.1f},  // (100 - 38) / 20
        {40, 2},     // the minimum, even though 40 x 2 + 78 overflows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Json icons = Json::array();
        for (int i = 0; i < c.count; ++i) {
            icons.push_back(
                Node("icon" + std::to_string(i), {0, 0}, {8, 30},
                     Json::array({{{"type", "LayoutElement"}, {"preferredWidth", 8}, {"minWidth", 2}}})));
        }
        Json row = Node("row", {0, 0}, {100, 34},
                        Json::array({{{"type", "HorizontalLayoutGroup"},
                                      {"spacing", 2},
                                      {"childControlWidth", true},
                                      {"childAlignment", "middleRight"}}}),
                        icons);
        GameObject* canvas = BuildCanvas(Json::array({row}));
        ui->UpdateLayout();
        const UiRect rowRect = Rect("UICanvas/row")->screenRect();
        for (int i = 0; i < c.count; ++i) {
            EXPECT_NEAR(Rect("UICanvas/row/icon" + std::to_string(i))->size().x, c.expectedWidth, 1e-3f) << i;
        }
        // Edges are checked where the children fit. The 20-child row fills the width exactly, 62 +
        // 38 = 100, and is included; the 40-child row needs 158 and is left out, since it cannot
        // stay inside.
        if (c.count * c.expectedWidth + (c.count - 1) * 2 <= 100) {
            // The alignment is to the right, so spare room collects on the left: with 5 children
            // the row takes 48 and begins 52 in from the left edge.
            EXPECT_NEAR(Rect("UICanvas/row/icon" + std::to_string(c.count - 1))->screenRect().xMax(),
                        rowRect.xMax(), 1e-3f)
                << "the row ends at its right edge";
            EXPECT_GE(Rect("UICanvas/row/icon0")->screenRect().x, rowRect.x - 1e-3f)
                << "and starts inside it";
        }
        world.DestroyImmediate(canvas);
    }
}

// The profile's flags: 14 cells in a 450-wide grid fill rows of 4 (4 x 100 + 3 x 10 = 430),
// the block centred 10 in from either side, the last row holding the two left over.
TEST_F(LayoutTest, GridFillsRowsOfEqualCellsAndCentresTheBlock) {
    Json cells = Json::array();
    for (int i = 0; i < 14; ++i) {
        // The cells ask for 10 x 10, but the grid gives each its cellSize of 100 x 50.
        cells.push_back(Node("cell" + std::to_string(i), {0, 0}, {10, 10}));
    }
    BuildCanvas(Json::array({Node("grid", {0, 0}, {450, 600},
                                  Json::array({{{"type", "GridLayoutGroup"},
                                                {"cellSize", {100, 50}},
                                                {"spacing", 10},
                                                {"childAlignment", "upperCenter"}}}),
                                  cells)}));
    ui->UpdateLayout();
    const UiRect grid = Rect("UICanvas/grid")->screenRect();
    struct Cell {
        int index;
        float left;  // from the grid's left edge
        float top;   // from the grid's top edge, downwards
    };
    // Picks the first cell, the end of the first row, the start of the second and the very last.
    // Columns are 110 apart and rows 60, so cell 13, in the fourth row and second column, is at
    // 110 across and 180 down.
    for (const Cell c : {Cell{0, 0, 0}, Cell{3, 330, 0}, Cell{4, 0, 60}, Cell{13, 110, 180}}) {
        const UiRect r = Rect("UICanvas/grid/cell" + std::to_string(c.index))->screenRect();
        EXPECT_NEAR(r.width, 100, 1e-3f) << c.index;
        // The added 10 is the block's margin, (450 - 430) / 2. It holds for the short last row
        // too: that row lines up with the columns above and is not centred by itself.
        EXPECT_NEAR(r.x - grid.x, c.left + 10, 1e-3f) << c.index;
        EXPECT_NEAR(grid.yMax() - r.yMax(), c.top, 1e-3f) << c.index;
    }
    // Axis 1 is the height. The preferred value counts the four rows and the three gaps, 230, and
    // not the 600 the grid was given.
    EXPECT_NEAR(Get<GridLayoutGroup>("UICanvas/grid")->Preferred(1), 4 * 50 + 3 * 10, 1e-3f);
}

}  // namespace
}  // namespace engine::test
