/*
 * Checks how text is decoded, measured, broken into lines, coloured, aligned and kerned, from the
 * font up to the Text component. The layout cases call LayoutText directly and read back glyphs,
 * lines and widths; the alignment case builds a canvas and reads the draw list instead. Expected
 * sizes rest on fonts installed on the machine, so two tests assert that these are present, while
 * the kerning test skips itself when its face is missing.
 */
#include "UiFixture.h"

#include <filesystem>

#include "engine/io/Environment.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine::test {
namespace {

class TextTest : public UiFixture {
protected:
    // Rebuilds each line as UTF-8 from the glyphs in its half-open range, so a test sees what the
    // layout kept on that line: a space at a break stays, a line feed does not.
    std::vector<std::string> Lines(const std::string& text, float width, int size = 20) {
        TextSettings s;
        s.fontSize = size;
        TextLayoutResult r = LayoutText(ui->font(), text, s, width);
        std::vector<std::string> out;
        for (const TextLine& line : r.lines) {
            std::u32string cps;
            for (size_t k = line.begin; k < line.end; ++k) {
                cps.push_back(r.glyphs[k].codepoint);
            }
            out.push_back(EncodeUtf8(cps));
        }
        return out;
    }
    // With wrapping off this is the extent of the text on a single line, however long. The wrap
    // test uses it both to find the size of an em and to hold each broken line to its limit.
    float Width(const std::string& text, int size = 20) {
        TextSettings s;
        s.fontSize = size;
        s.wrap = false;
        return LayoutText(ui->font(), text, s, -1).width;
    }
};

TEST_F(TextTest, IconsComeFromTheIconFontBesideTheText) {
    Font& font = ui->font();
    // ASSERT rather than EXPECT: without the icon face the checks below would fail one after
    // another for the same reason.
    ASSERT_TRUE(font.hasFallback()) << "fonts-material-design-icons-iconfont must be installed";
    // The gear of the settings button: in the icon face only, drawn a full em wide.
    EXPECT_TRUE(font.HasGlyph(0xE8B8));
    const Glyph& gear = font.GetGlyph(0xE8B8, 40);
    EXPECT_NE(gear.page, nullptr);
    EXPECT_GT(gear.width, 30);
    // The text face still draws the text.
    EXPECT_NE(font.GetGlyph(U'渔', 40).page, nullptr);
    EXPECT_FALSE(font.HasGlyph(0x0378)) << "a code point neither face has (unassigned)";
}

TEST_F(TextTest, TheCjkFontLoadsAndMeasures) {
    ASSERT_TRUE(ui->font().loaded()) << "fonts-wqy-microhei must be installed";
    // Ideographs are square: one em each at any size; Latin letters are narrower.
    EXPECT_NEAR(Width("渔网弹", 20), 60, 1.0f);
    // Doubling the size doubles the advance: 3 glyphs × 40 = 120, against 3 × 20 = 60 above.
    EXPECT_NEAR(Width("渔网弹", 40), 120, 2.0f);
    EXPECT_LT(Width("iii", 20), Width("WWW", 20));
    EXPECT_FLOAT_EQ(Width(""), 0);
}

// An empty list of lines leaves the exact breaks open; the test then only asks for more than one
// line, besides the checks it makes on every case.
struct WrapCase {
    const char* what;
    const char* text;
    float widthInEms;  // of a 20-unit font
    std::vector<std::string> lines;
};

TEST_F(TextTest, WrapsCjkAnywhereAndLatinAtSpaces) {
    // One ideograph measures one em, which turns the limits into font units: at 20 per em a limit
    // of 4.2 is 84, enough for four ideographs (80) but not five (100).
    float em = Width("中", 20);
    const WrapCase cases[] = {
        {"CJK breaks between any two characters", "还有五关解锁新场景", 4.2f, {"还有五关", "解锁新场", "景"}},
        {"closing punctuation stays on its line", "未知海域，我们出发", 4.2f, {"未知海", "域，我们", "出发"}},
        {"line feeds always break", "第一章\n深海", 20, {"第一章", "深海"}},
        {"Latin breaks at the space", "my gun rocks", 4.0f, {"my gun ", "rocks"}},
        {"a word longer than the line breaks where it must", "aaaaaaaaaaaaaaaaaaaa", 3.0f, {}},
        {"CJK next to Latin may break between them", "NO.1冠军", 2.2f, {}},
        {"no wrap when it fits", "Player123456", 20, {"Player123456"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = Lines(c.text, c.widthInEms * em);
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
        }
        // Whatever the breaks, nothing is lost and no line is wider than allowed.
        std::string joined;
        for (const auto& l : lines) {
            joined += l;
            // Lines holding a space are exempt from the limit, because the space at a break stays
            // on its line, as in "my gun ".
            if (l.find(' ') == std::string::npos) {
                EXPECT_LE(Width(l), c.widthInEms * em + 0.01f) << l;
            }
        }
        std::string original = c.text;
        // Line feeds belong to no line, so they leave the original before the comparison; spaces
        // must all still be there.
        std::erase(original, '\n');
        EXPECT_EQ(joined, original);
        if (c.lines.empty()) {
            EXPECT_GT(lines.size(), 1u);
        }
    }
}

TEST_F(TextTest, ColourTagsTintTheirRunAndAreNotDrawn) {
    TextSettings s;
    s.fontSize = 20;
    s.color = {1, 1, 1, 1};
    TextLayoutResult r = LayoutText(ui->font(), "渔网弹*<color=\"#FFFF00\">12</color>!", s, -1);
    std::u32string shown;
    for (const auto& g : r.glyphs) {
        shown.push_back(g.codepoint);
    }
    EXPECT_EQ(EncodeUtf8(shown), "渔网弹*12!");
    // Tags leave no glyphs, so indices count shown characters: 渔 0, 网 1, 弹 2, * 3, then the tinted
    // 1 and 2 at 4 and 5, and ! at 6, back in the settings' white.
    EXPECT_EQ(r.glyphs[4].color, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(r.glyphs[5].color, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(r.glyphs[6].color, glm::vec4(1, 1, 1, 1));
    // A broken tag is shown as text rather than swallowed.
    r = LayoutText(ui->font(), "a<color=nope>b", s, -1);
    // Every character keeps its glyph: a, the 12 characters of the tag, and b make 14.
    EXPECT_EQ(r.glyphs.size(), 14u);
}

TEST_F(TextTest, MalformedUtf8BecomesReplacementCharacters) {
    // Replacement goes byte by byte: the two bytes of a cut-short or overlong sequence give two
    // U+FFFD, and valid neighbours survive. The b is appended separately because a hex escape
    // swallows all hex digits after it, so "\xffb" would be read as one escape.
    const std::pair<std::string, std::u32string> cases[] = {
        {"abc", U"abc"},
        {"鱼", U"鱼"},
        {std::string("a\xff") + "b", U"a\uFFFDb"},
        {std::string("\xe9\xb1"), U"\uFFFD\uFFFD"},        // cut short
        {std::string("\xc0\xaf"), U"\uFFFD\uFFFD"},        // overlong
        {std::string("\xf0\x9f\x90\x9f"), U"\U0001F41F"},  // outside the basic plane
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(DecodeUtf8(bytes), expected);
    }
}

TEST_F(TextTest, AlignmentPlacesTheBlockAndBestFitShrinks) {
    BuildCanvas(Json::array({Node(
        "label", {0, 0}, {400, 100},
        Json::array({{{"type", "Text"}, {"text", "深海"}, {"fontSize", 40}, {"align", "lowerRight"}}}))}));
    auto* text = Get<Text>("UICanvas/label");
    UiDrawList list;
    ui->BuildDrawList(list);
    // One quad per glyph in text order, so quad 1 ends the line. The slack below allows for the
    // blank margin between a glyph's drawing and its advance or line box.
    ASSERT_EQ(list.quads.size(), 2u);
    UiRect box = Rect("UICanvas/label")->screenRect();
    EXPECT_NEAR(list.quads[1].corners[1].x, box.xMax(), 6.0f);  // right edge of the last glyph
    EXPECT_GE(list.quads[0].corners[0].y, box.y);
    EXPECT_LT(list.quads[0].corners[0].y, box.y + 15);
    EXPECT_NE(list.quads[0].image, nullptr);

    // In a width of 400, size 40 puts ten ideographs on a line; these 21 need three lines, too
    // tall for 100 units, so the fit must go below 40 although the maximum is 60.
    text->SetText("这是一段很长的说明文字需要缩小才能放进框里");
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 60;
    // The best-fit settings are plain fields, so a layout has to run before the chosen size is
    // read.
    text->Layout();
    EXPECT_LT(text->shownFontSize(), 40);
    EXPECT_GE(text->shownFontSize(), 8);
    TextLayoutResult fit = text->Layout();
    EXPECT_LE(fit.height, 100.01f);
    EXPECT_LE(fit.width, 400.01f);
}

TEST_F(TextTest, MissingFontIsLoggedAndTextStillMeasures) {
    // The fixture's world already has its UiSystem, so a second world is used. The path must be
    // set and the capture running before that world's UiSystem is asked for, or the failed load
    // would be missed.
    World other;
    auto& env = other.Service<Environment>();
    env.settings.Set("uiFont", "/nonexistent/font.ttf");
    LogCapture capture;
    Font& f = other.Service<UiSystem>().font();
    EXPECT_FALSE(f.loaded());
    EXPECT_TRUE(capture.Contains("/nonexistent/font.ttf"));
    TextSettings s;
    s.fontSize = 20;
    EXPECT_GT(LayoutText(f, "abc", s, -1).width, 0);
}

// Kerning pairs pull "AV" together; the wqy face has none, so a face that has them shows it.
TEST(TextKerning, PairsFromTheFaceMoveTheNextGlyphButNeverALinesFirst) {
    const char* kKernedFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    Font font;
    // Evaluated left to right: only an existing file is loaded, and kerning is asked about only
    // after a successful load.
    if (!std::filesystem::exists(kKernedFace) || !font.Load(kKernedFace) || !font.hasKerning()) {
        GTEST_SKIP() << "no face with kerning pairs here (fonts-dejavu-core)";
    }
    const float pair = font.Kerning(U'A', U'V', 40);
    EXPECT_LT(pair, 0) << "A and V tuck into each other";
    EXPECT_EQ(font.Kerning(U'A', U'V', 40), pair) << "cached, same answer";
    EXPECT_EQ(font.Kerning(U'H', U'H', 40), 0) << "straight stems need no pair";
    TextSettings s;
    s.fontSize = 40;
    s.wrap = false;
    const float apart = LayoutText(font, "A", s, -1).glyphs[0].glyph->advance;
    TextLayoutResult av = LayoutText(font, "AV", s, -1);
    // V starts at the end of A's advance, moved back by the negative pair value.
    EXPECT_FLOAT_EQ(av.glyphs[1].x, apart + pair);
    // Across a line break nothing is pulled: the second line starts at its left edge.
    TextLayoutResult broken = LayoutText(font, "A\nV", s, -1);
    ASSERT_EQ(broken.lines.size(), 2U);
    // The line feed keeps a slot in the glyph list, so A is 0, the line feed 1 and V 2.
    EXPECT_FLOAT_EQ(broken.glyphs[2].x, 0);
    Font plain;
    ASSERT_TRUE(plain.Load(Font::kDefaultPath));
    EXPECT_EQ(plain.Kerning(U'A', U'V', 40), 0) << "a face without pairs reads 0";
}

}  // namespace
}  // namespace engine::test
