/*
 * Builds small canvases from JSON and checks the quads that the UI emits for them, without drawing
 * anything. Each test changes components or objects in place and calls Draw again, which collects
 * a fresh list, so a change has to show in the very next list. Coverage is judged by summing quad
 * areas, and placement by comparing corners with screen positions; the expected numbers put the
 * canvas centre at (640, 360) with y growing upwards.
 */
#include "UiFixture.h"

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteCache.h"

namespace engine::test {
namespace {

// Corners must go round the outline in order, but either direction works because the sign is
// dropped. For a 2 x 1 rect at the origin the terms are 0, 2, 2, 0, and half their sum is 2. The
// repeated corner of a triangle adds a term of zero.
float QuadArea(const UiQuad& q) {
    // Shoelace over the four corners (a triangle repeats its first corner).
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2& p = q.corners[i];
        const glm::vec2& n = q.corners[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return std::abs(a) * 0.5f;
}

class DrawListTest : public UiFixture {
protected:
    UiDrawList Draw() {
        UiDrawList list;
        ui->BuildDrawList(list);
        return list;
    }
    // Ignores clip rects and counts overlapping quads twice, so compared with the expected area a
    // gap lowers the total and an overlap raises it.
    float Area(const UiDrawList& list) {
        float total = 0;
        for (const UiQuad& q : list.quads) {
            total += QuadArea(q);
        }
        return total;
    }
};

// A tiled image repeats its sprite at the sprite's size; the last row and column are cut, not
// squeezed, and a rect huge against its sprite still makes a bounded number of quads.
TEST_F(DrawListTest, TiledImagesRepeatTheSpriteAndCropTheLastTiles) {
    const Sprite* sprite = ui->sprites().Get("ui/circle");
    ASSERT_NE(sprite, nullptr);
    const glm::vec2 tile = sprite->size;
    // The tile size is divided by below, and a zero size would make the expected tile counts
    // meaningless.
    ASSERT_GT(tile.x, 0);
    const glm::vec2 size = tile * glm::vec2(2.5f, 1.25f);
    BuildCanvas(Json::array(
        {Node("sea", {0, 0}, {size.x, size.y},
              Json::array({{{"type", "Image"}, {"sprite", "ui/circle"}, {"imageType", "tiled"}}})),
         Node("wide", {0, 0}, {tile.x * 1000, tile.y},
              Json::array({{{"type", "Image"}, {"sprite", "ui/circle"}, {"imageType", "tiled"}}}))}));
    // Both images sit in the same canvas, so one is switched off at a time to let the quad count
    // speak for a single image.
    Get<Image>("UICanvas/wide")->SetEnabled(false);
    UiDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 6U) << "3 columns x 2 rows";
    EXPECT_NEAR(Area(list), size.x * size.y, 1.0f);
    float widest = 0;
    float narrowest = 1e9f;
    for (const UiQuad& q : list.quads) {
        float w = q.corners[1].x - q.corners[0].x;
        // Corners 0 and 1 span the quad's width, and the uv entries match them by index. The
        // half-width tile in the last column must therefore show half of the sprite's u range.
        float uSpan = q.uv[1].x - q.uv[0].x;
        widest = std::max(widest, w);
        narrowest = std::min(narrowest, w);
        // Cut tiles show the matching share of the sprite: no stretching.
        EXPECT_NEAR(uSpan / (sprite->uv.z - sprite->uv.x), w / tile.x, 1e-4f);
    }
    EXPECT_NEAR(widest, tile.x, 1e-3f);
    EXPECT_NEAR(narrowest, tile.x * 0.5f, 1e-3f);

    Get<Image>("UICanvas/sea")->SetEnabled(false);
    Get<Image>("UICanvas/wide")->SetEnabled(true);
    list = Draw();
    // At the sprite's own size this rect would need 1000 tiles. Fewer and larger ones must still
    // cover all of it, hence the area check, whose tolerance is relative because the area is so
    // large.
    EXPECT_LE(list.quads.size(), 64U) << "tiles grow rather than multiply without end";
    EXPECT_NEAR(Area(list), tile.x * 1000 * tile.y, tile.x * 1000 * tile.y * 1e-4f);
}

struct FillCase {
    const char* what;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
};

TEST_F(DrawListTest, FilledImagesCoverTheirFractionOfTheRect) {
    BuildCanvas(Json::array(
        {Node("bar", {0, 0}, {200, 100}, Json::array({{{"type", "Image"}, {"color", "#FF0000FF"}}}))}));
    auto* img = Get<Image>("UICanvas/bar");
    // The image names no sprite, so the fill has to work on a plain coloured rect as well.
    img->type = Image::Type::Filled;
    const FillCase cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, true, 0.3f},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, true, 0.75f},
        {"vertical from the bottom", Image::FillMethod::Vertical, 0, true, 0.5f},
        {"radial 360 from the top, clockwise", Image::FillMethod::Radial360, 2, true, 0.25f},
        {"radial 360 an eighth: up to the corner", Image::FillMethod::Radial360, 2, true, 0.125f},
        {"radial 360 from the bottom, counter-clockwise", Image::FillMethod::Radial360, 0, false, 0.625f},
        {"radial 360 from the right", Image::FillMethod::Radial360, 3, true, 0.75f},
        {"radial 180 half", Image::FillMethod::Radial180, 0, true, 0.5f},
        {"radial 180 from the left, counter-clockwise", Image::FillMethod::Radial180, 1, false, 0.5f},
        {"radial 90 half", Image::FillMethod::Radial90, 0, true, 0.5f},
        {"radial 90 from the top-right", Image::FillMethod::Radial90, 2, false, 1.0f},
        {"empty", Image::FillMethod::Radial360, 0, true, 0.0f},
        {"full", Image::FillMethod::Horizontal, 0, true, 1.0f},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.what);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->SetFillAmount(c.amount);
        UiDrawList list = Draw();
        // These amounts end on a corner or an edge's middle, where the covered
        // share of the rect equals the amount.
        EXPECT_NEAR(Area(list), 200 * 100 * c.amount, 1.0f);
        for (const UiQuad& q : list.quads) {
            for (const glm::vec2& p : q.corners) {
                // The rect is 200 x 100 around (640, 360). Area alone would not notice a piece
                // that lies outside it.
                EXPECT_GE(p.x, 540 - 1e-3f);
                EXPECT_LE(p.x, 740 + 1e-3f);
                EXPECT_GE(p.y, 310 - 1e-3f);
                EXPECT_LE(p.y, 410 + 1e-3f);
            }
            EXPECT_EQ(q.color, glm::vec4(1, 0, 0, 1));
        }
    }
    // A quarter from the top clockwise covers the upper-right quarter of the rect.
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = 2;
    img->fillClockwise = true;
    img->SetFillAmount(0.25f);
    for (const UiQuad& q : Draw().quads) {
        for (const glm::vec2& p : q.corners) {
            EXPECT_GE(p.x, 640 - 1e-3f);
            EXPECT_GE(p.y, 360 - 1e-3f);
        }
    }
    // Amounts are limited to 0 to 1 when set, and NaN becomes 0 so that it cannot spread into the
    // corner positions.
    img->SetFillAmount(7.0f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
    img->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
}

TEST_F(DrawListTest, DrawOrderAlphaAndClipping) {
    Json inner =
        Node("inner", {0, 0}, {400, 400}, Json::array({{{"type", "Image"}, {"color", "#00FF00FF"}}}));
    // Centred 1000 above the middle and 50 high, it starts at y = 1335, far over the mask's top
    // edge at 410.
    Json far = Node("far", {0, 1000}, {50, 50}, Json::array({{{"type", "Image"}}}));
    Json masked = Node("masked", {0, 0}, {100, 100},
                       Json::array({{{"type", "RectMask2D"}}, {{"type", "CanvasGroup"}, {"alpha", 0.5}}}),
                       Json::array({inner, far}));
    BuildCanvas(Json::array({Node("back", {0, 0}, {300, 300},
                                  Json::array({{{"type", "Image"}, {"color", "#0000FFFF"}}})),
                             masked}),
                Json::array({{{"type", "CanvasGroup"}, {"alpha", 0.5}}}));
    UiDrawList list = Draw();
    // "far" lies wholly outside the mask and is left out.
    ASSERT_EQ(list.quads.size(), 2u);
    // The canvas's own group already halves everything below it.
    EXPECT_EQ(list.quads[0].color, glm::vec4(0, 0, 1, 0.5f));
    EXPECT_FALSE(list.quads[0].clipped);
    EXPECT_EQ(list.quads[1].color, glm::vec4(0, 1, 0, 0.25f));  // nested groups multiply
    EXPECT_TRUE(list.quads[1].clipped);
    // The clip holds left, bottom, right and top: 100 x 100 around (640, 360). The larger inner
    // image carries it with its quad.
    EXPECT_EQ(list.quads[1].clip, glm::vec4(590, 310, 690, 410));

    // An invisible group, a hidden object or a panel scaled to nothing draws nothing below it.
    Get<CanvasGroup>("UICanvas/masked")->alpha = 0;
    EXPECT_EQ(Draw().quads.size(), 1u);
    // Alpha is restored first, so that the zero scale alone has to account for the missing quad.
    Get<CanvasGroup>("UICanvas/masked")->alpha = 1;
    Rect("UICanvas/masked")->SetLocalScale({0, 0, 1});
    EXPECT_EQ(Draw().quads.size(), 1u);
    world.Find("UICanvas/back")->SetActive(false);
    EXPECT_EQ(Draw().quads.size(), 0u);
}

TEST_F(DrawListTest, GeneratedSpritesAndSlicing) {
    BuildCanvas(Json::array(
        {Node("panel", {0, 0}, {300, 200}, Json::array({{{"type", "Image"}, {"sprite", "ui/round12"}}})),
         Node("dot", {0, 0}, {64, 64}, Json::array({{{"type", "Image"}, {"sprite", "ui/circle"}}})),
         Node("bad", {0, 0}, {64, 64}, Json::array({{{"type", "Image"}, {"sprite", "ui/roundX"}}}))}));
    // Starts after the canvas is built, so the error it catches is the one raised by the first
    // Draw.
    LogCapture capture;
    UiDrawList list = Draw();
    // Nine slices for the rounded panel, one quad for the circle, a plain quad for the bad name.
    ASSERT_EQ(list.quads.size(), 11u);
    const UiImage* round = list.quads[0].image;
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->width, 26);
    EXPECT_FLOAT_EQ(list.quads[0].corners[1].x - list.quads[0].corners[0].x,
                    12);  // the corner keeps its radius
    // The first nine quads belong to the panel; together they must fill its 300 x 200 without gaps
    // or overlaps.
    EXPECT_NEAR(Area(UiDrawList{{list.quads.begin(), list.quads.begin() + 9}}), 300 * 200, 1e-2f);
    EXPECT_EQ(round->rgba[3], 0);  // the very corner is transparent
    // Four bytes a pixel with alpha last: row 13, column 13 of the 26 wide image is the middle,
    // which has to be opaque.
    EXPECT_EQ(round->rgba[(13 * 26 + 13) * 4 + 3], 255);
    EXPECT_NE(list.quads[9].image, nullptr);
    // An unknown sprite name still yields a quad, with no image, so the element stays visible.
    EXPECT_EQ(list.quads[10].image, nullptr);
    EXPECT_TRUE(capture.Contains("ui/roundX"));
    Draw();
    EXPECT_EQ(capture.Count(LogLevel::Error, "ui/roundX"), 1) << "a bad sprite is reported once";
}

}  // namespace
}  // namespace engine::test
