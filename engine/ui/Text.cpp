/*
 * Measures a label, chooses its font size and turns its glyphs into textured quads. The measuring
 * goes through LayoutText with options built by Settings, so preferred sizes and drawn output
 * follow the same wrapping and tag rules. Populate calls Layout for lines and glyph positions in
 * canvas units, then places them in the rect by the alignment. Layout also records the size it
 * used in shownSize_, so shownFontSize is current only after a layout has run.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& t) {
    ReflectGraphic(t);
    // "align" and "alignment" are two spellings of one field, while the text itself goes through
    // its accessor pair.
    t.Property<std::string>(
         "text", [](const Text& x) { return x.text(); }, [](Text& x, const std::string& v) { x.SetText(v); })
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("align", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

TextSettings Text::Settings(int size, float pixelScale) const {
    TextSettings s;
    s.fontSize = size;
    s.pixelScale = pixelScale;
    s.lineSpacing = lineSpacing;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.richText = supportRichText;
    // White keeps the label's own colour out of the layout: glyphs carry only tag colours, and
    // Populate multiplies the label colour in.
    s.color = glm::vec4(1.0f);
    return s;
}

float Text::preferredWidth() {
    TextSettings s = Settings(fontSize, 1.0f);
    // Lines now end only at line feeds. The size is fontSize, even when best fit would draw
    // another one.
    s.wrap = false;
    return LayoutText(world().Service<UiSystem>().font(), text_, s, -1).width;
}

float Text::preferredHeight() {
    RectTransform* rt = rectTransform();
    // Without a rect the width is -1, which LayoutText takes as no wrapping. Truncation is not
    // applied here, so this can exceed the height Layout reports.
    float width = rt != nullptr ? rt->rect().width : -1.0f;
    return LayoutText(world().Service<UiSystem>().font(), text_, Settings(fontSize, 1.0f), width).height;
}

TextLayoutResult Text::Layout(float pixelScale) {
    Font& font = world().Service<UiSystem>().font();
    RectTransform* rt = rectTransform();
    UiRect r = rt != nullptr ? rt->rect() : UiRect{};
    int size = std::max(1, fontSize);
    if (resizeTextForBestFit) {
        // Largest size in range whose wrapped text fits the rect; the smallest if none does.
        int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
        // If the minimum lies above the maximum, both ends fall to the maximum: 40 and 10 search
        // size 10 alone.
        int hi = std::max(lo, resizeTextMaxSize);
        int best = lo;
        // Binary search, which relies on smaller sizes fitting whenever a larger one does. For 10
        // to 40 it tries 25, then 33 if that fits or 17 if not, so at most five trial layouts.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            TextLayoutResult trial = LayoutText(font, text_, Settings(mid, pixelScale), r.width);
            if (trial.height <= r.height + 0.01f && trial.width <= r.width + 0.01f) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
    }
    shownSize_ = size;
    // Laid out again because the last trial may have been a size that did not fit.
    TextLayoutResult layout = LayoutText(font, text_, Settings(size, pixelScale), r.width);
    if (verticalOverflow == VerticalWrapMode::Truncate && layout.lines.size() > 1) {
        // Lines that do not fit are dropped; the first line always shows, so a
        // box a little too small for one line still reads.
        float firstLine = layout.height - layout.lineHeight * static_cast<float>(layout.lines.size() - 1);
        // With a height of 50, a line height of 15 and three lines, firstLine is 20. A rect 36
        // high keeps two lines (35) and drops the third (50).
        size_t keep = 1;
        while (keep < layout.lines.size() &&
               firstLine + layout.lineHeight * static_cast<float>(keep) <= r.height + 0.01f) {
            ++keep;
        }
        // The dropped lines' glyphs stay in layout.glyphs and still count in layout.width, so
        // readers must go through the line ranges.
        layout.lines.resize(keep);
        layout.height = firstLine + layout.lineHeight * static_cast<float>(keep - 1);
    }
    return layout;
}

void Text::Populate(UiDrawContext& ctx, std::vector<UiQuad>& out) {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || text_.empty()) {
        return;
    }
    float ps = ctx.pixelScale > 0 ? ctx.pixelScale : 1.0f;
    TextLayoutResult layout = Layout(ps);
    UiRect r = rt->rect();
    float blockHeight = layout.height;
    // Y grows upwards. For a rect from 0 to 100 and a block 40 high, the top lands at 100 for
    // upper, 70 for middle and 40 for lower anchors.
    float ay = AnchorY(alignment);
    float ax = AnchorX(alignment);
    // Top of the block: against the top, centred, or against the bottom of the rect.
    float top = r.y + r.height * ay + blockHeight * (1.0f - ay);
    glm::vec4 base = color * tint();
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLine& line = layout.lines[li];
        float baseline = top - layout.ascender - layout.lineHeight * static_cast<float>(li);
        // Lines are aligned one by one on their own width, which leaves out trailing spaces.
        float left = r.x + (r.width - line.width) * ax;
        for (size_t k = line.begin; k < line.end; ++k) {
            const LaidGlyph& g = layout.glyphs[k];
            if (g.glyph == nullptr || g.glyph->page == nullptr) {
                continue;
            }
            const Glyph& gl = *g.glyph;
            // Bearings and bitmap sizes are in screen pixels, so they are divided by the scale: at
            // scale 2 a bitmap 18 pixels wide covers 9 canvas units.
            float x0 = left + g.x + static_cast<float>(gl.bearingX) / ps;
            float y1 = baseline + static_cast<float>(gl.bearingY) / ps;
            float x1 = x0 + static_cast<float>(gl.width) / ps;
            float y0 = y1 - static_cast<float>(gl.height) / ps;
            // The page width scales both u and v, which relies on square pages.
            float inv = 1.0f / static_cast<float>(gl.page->width);
            float u0 = static_cast<float>(gl.x) * inv;
            float u1 = static_cast<float>(gl.x + gl.width) * inv;
            float vTop = static_cast<float>(gl.y) * inv;
            float vBottom = static_cast<float>(gl.y + gl.height) * inv;
            UiQuad q;
            q.corners[0] = {x0, y0};
            q.corners[1] = {x1, y0};
            q.corners[2] = {x1, y1};
            q.corners[3] = {x0, y1};
            // Rows in the page count downwards while canvas y goes up, so the lower corners take
            // the larger v. Corners and uv must keep the same order.
            q.uv[0] = {u0, vBottom};
            q.uv[1] = {u1, vBottom};
            q.uv[2] = {u1, vTop};
            q.uv[3] = {u0, vTop};
            q.color = base * g.color;
            q.image = gl.page;
            out.push_back(q);
        }
    }
}

}  // namespace engine
