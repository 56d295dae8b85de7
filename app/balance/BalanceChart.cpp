/*
 * Renders win rates per stage and policy into an RGBA buffer in memory and writes it as a PNG.
 * Canvas does the drawing: segments, dots, rectangles and glyphs all end in Blend, which clips and
 * mixes one pixel at a time. DrawBalanceChart first finds the stage range, from which the X and Y
 * mappings are built, and then paints from back to front: plot area, grid, ticks, target curve,
 * policy lines, title and legend. Later strokes cover earlier ones, so moving a block changes what
 * stays visible.
 */
#include "app/balance/BalanceChart.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "src/game/WaveManager.h"

namespace reef::app {

namespace {

// The margins leave a plot of 1200 - 84 - 32 = 1084 by 640 - 76 - 64 = 500 pixels, so one percent
// is 5 pixels high.
constexpr int kWidth = 1200;
constexpr int kHeight = 640;
constexpr int kLeft = 84;
constexpr int kRight = 32;
constexpr int kTop = 76;
constexpr int kBottom = 64;

struct Colour {
    uint8_t r, g, b;
};

constexpr Colour kBackground{14, 34, 51};
constexpr Colour kPlot{20, 46, 68};
constexpr Colour kGrid{44, 78, 104};
constexpr Colour kText{222, 234, 240};
constexpr Colour kMuted{140, 168, 186};
constexpr Colour kTarget{240, 200, 90};

Colour PolicyColour(Policy p) {
    switch (p) {
        case Policy::Starter:
            return {236, 110, 96};
        case Policy::Saver:
            return {92, 206, 160};
        case Policy::Ads:
            return {104, 160, 246};
    }
    return kText;
}

// An RGBA picture, rows from the top, with blended drawing.
class Canvas {
public:
    // Every byte starts at 255 and Blend writes just the three colour bytes, so the picture stays
    // opaque.
    Canvas(int w, int h, Colour fill) : w_(w), h_(h), rgba_(static_cast<size_t>(w) * h * 4, 255) {
        Rect(0, 0, w, h, fill);
    }

    // Moves each channel by `alpha` of the way towards `c`: 20 towards 240 at 0.5 gives 130.
    // Pixels outside the picture are dropped here, so callers may draw across the edges.
    void Blend(int x, int y, Colour c, float alpha) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || alpha <= 0) {
            return;
        }
        // A larger alpha would overshoot the target colour and could leave the range of a byte.
        alpha = std::min(alpha, 1.0f);
        uint8_t* p = &rgba_[(static_cast<size_t>(y) * w_ + x) * 4];
        p[0] = static_cast<uint8_t>(std::lround(p[0] + (c.r - p[0]) * alpha));
        p[1] = static_cast<uint8_t>(std::lround(p[1] + (c.g - p[1]) * alpha));
        p[2] = static_cast<uint8_t>(std::lround(p[2] + (c.b - p[2]) * alpha));
    }

    void Rect(int x, int y, int w, int h, Colour c, float alpha = 1.0f) {
        for (int j = std::max(0, y); j < std::min(h_, y + h); ++j) {
            for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) {
                Blend(i, j, c, alpha);
            }
        }
    }

    // An anti-aliased segment `width` pixels wide.
    void Line(float x0, float y0, float x1, float y1, float width, Colour c, float alpha = 1.0f) {
        const float half = width * 0.5f;
        // The box reaches a pixel beyond half the width on each side, so the soft edge is not cut
        // off.
        const int minX = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
        const int maxX = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
        const int minY = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
        const int maxY = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
        const float dx = x1 - x0;
        const float dy = y1 - y0;
        // Keeps the division below defined for a segment of no length, which is what Dot passes.
        const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
        for (int y = minY; y <= maxY; ++y) {
            for (int x = minX; x <= maxX; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                // The pixel centre is projected onto the segment; clamping to 0..1 measures pixels
                // past an end from that end, which makes the caps round.
                const float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f);
                const float d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
                // Coverage fades over one pixel around the edge. At width 2 it is full up to a
                // distance of 0.5, half at 1 and gone at 1.5.
                Blend(x, y, c, alpha * std::clamp(half + 0.5f - d, 0.0f, 1.0f));
            }
        }
    }

    // With both ends equal, the distance in Line is measured from one point, so the result is a
    // disc.
    void Dot(float x, float y, float radius, Colour c) { Line(x, y, x, y, radius * 2, c); }

    // Text with its left end at x and its baseline at y; returns its width.
    float Text(engine::Font& font, const std::string& text, float x, float y, int size, Colour c,
               bool measureOnly = false) {
        float pen = x;
        // Without a font the labels take no width and the rest of the chart is still drawn.
        if (!font.loaded()) {
            return 0;
        }
        for (char32_t cp : engine::DecodeUtf8(text)) {
            const engine::Glyph& g = font.GetGlyph(cp, size);
            // A glyph without a page draws nothing but still advances the pen.
            if (!measureOnly && g.page != nullptr) {
                const int left = static_cast<int>(std::lround(pen)) + g.bearingX;
                // Rows count downwards while the bearing is measured up from the baseline, hence
                // the subtraction.
                const int top = static_cast<int>(std::lround(y)) - g.bearingY;
                for (int j = 0; j < g.height; ++j) {
                    for (int i = 0; i < g.width; ++i) {
                        // The + 3 picks the alpha byte of the glyph's page as coverage; the colour
                        // comes from `c` alone.
                        const size_t at = (static_cast<size_t>(g.y + j) * g.page->width + g.x + i) * 4 + 3;
                        Blend(left + i, top + j, c, g.page->rgba[at] / 255.0f);
                    }
                }
            }
            // The pen is rounded only for placing a glyph, so rounding errors do not add up along
            // the text and measuring gives the same width as drawing.
            pen += g.advance;
        }
        return pen - x;
    }

    const std::vector<uint8_t>& rgba() const { return rgba_; }

private:
    int w_, h_;
    std::vector<uint8_t> rgba_;
};

}  // namespace

bool DrawBalanceChart(const std::filesystem::path& file, const std::vector<StageSummary>& summaries) {
    // Holds pointers into `summaries`, which stays unchanged during the call. The map's key order
    // also fixes the order of lines and legend entries.
    std::map<Policy, std::vector<const StageSummary*>> lines;
    int first = 0;
    int last = 0;
    for (const StageSummary& s : summaries) {
        lines[s.policy].push_back(&s);
        // 0 stands for "no stage seen yet", so this relies on stage ids starting at 1. Without
        // summaries both bounds remain 0.
        first = first == 0 ? s.stage : std::min(first, s.stage);
        last = std::max(last, s.stage);
    }
    engine::Font font;
    if (!font.Load(engine::Font::kDefaultPath)) {
        engine::log::Warning("balance chart: no font at {}; the chart has no labels",
                             engine::Font::kDefaultPath);
    }
    Canvas canvas(kWidth, kHeight, kBackground);
    const int plotW = kWidth - kLeft - kRight;
    const int plotH = kHeight - kTop - kBottom;
    canvas.Rect(kLeft, kTop, plotW, plotH, kPlot);
    // At least 1, so a chart of a single stage does not divide by zero; that stage sits on the
    // left edge.
    const float span = static_cast<float>(std::max(1, last - first));
    // Takes fractions too, for positions between stages. For stages 1 to 60, stage 1 lands at x =
    // 84 and stage 60 at 1168.
    auto X = [&](double stage) {
        return static_cast<float>(kLeft) +
               static_cast<float>((stage - first) / span) * static_cast<float>(plotW);
    };
    // Pixel rows grow downwards, so the share is subtracted from the bottom: 0 is at y = 576, 0.5
    // at 326 and 1 at 76.
    auto Y = [&](double share) {
        return static_cast<float>(kTop + plotH) - static_cast<float>(share) * static_cast<float>(plotH);
    };

    // Percent grid.
    for (int p = 0; p <= 100; p += 10) {
        const float y = Y(p / 100.0);
        canvas.Line(static_cast<float>(kLeft), y, static_cast<float>(kLeft + plotW), y,
                    p % 50 == 0 ? 1.5f : 1.0f, kGrid);
        const std::string label = fmt::format("{}%", p);
        // Measured first, so the label can end 10 pixels left of the plot whatever its width.
        const float w = canvas.Text(font, label, 0, 0, 15, kMuted, true);
        canvas.Text(font, label, static_cast<float>(kLeft) - 10 - w, y + 5, 15, kMuted);
    }
    // Stage ticks, and the stages where health triples.
    const int tick = last - first > 30 ? 5 : last - first > 10 ? 2 : 1;
    for (int stage = first; stage <= last; ++stage) {
        // Ticks count from the first stage, and the last one is labelled regardless. Stages 1 to
        // 60 span 59, which gives steps of 5: 1, 6, 11 and so on to 56, then 60.
        if ((stage - first) % tick != 0 && stage != last) {
            continue;
        }
        const float x = X(stage);
        canvas.Line(x, static_cast<float>(kTop + plotH), x, static_cast<float>(kTop + plotH + 6), 1.0f,
                    kMuted);
        const std::string label = std::to_string(stage);
        const float w = canvas.Text(font, label, 0, 0, 15, kMuted, true);
        canvas.Text(font, label, x - w / 2, static_cast<float>(kTop + plotH + 24), 15, kMuted);
    }
    for (int stage = first; stage < last; ++stage) {
        if (stage % WaveManager::kStagesPerStep == 0) {
            // The change falls between two stages, so the line is drawn half a stage further on.
            // The loop stops before the last stage, which has no successor on the chart.
            const float x = X(stage + 0.5);
            canvas.Line(x, static_cast<float>(kTop), x, static_cast<float>(kTop + plotH), 1.0f, kMuted, 0.6f);
            canvas.Text(font, "health ×3", x + 5, static_cast<float>(kTop) + 18, 14, kMuted);
        }
    }
    const std::string axis = "stage";
    canvas.Text(font, axis,
                static_cast<float>(kLeft + plotW) - canvas.Text(font, axis, 0, 0, 15, kText, true),
                static_cast<float>(kHeight) - 14, 15, kText);

    // The saver's target: 95 % or more at the first stage, about 40 % at 30 and 15 % at 60.
    const double targets[][2] = {{1, 0.95}, {30, 0.40}, {60, 0.15}};
    for (size_t i = 0; i + 1 < std::size(targets); ++i) {
        // Each piece of the curve is cut to the charted stages. For stages 10 to 40 the pieces run
        // from 10 to 30 and from 30 to 40; a piece left without length is skipped.
        const double a = std::max<double>(first, targets[i][0]);
        const double b = std::min<double>(last, targets[i + 1][0]);
        if (a >= b) {
            continue;
        }
        // Interpolates linearly between the two targets: stage 45 is halfway from 30 to 60, giving
        // 0.275.
        auto at = [&](double s) {
            const double t = (s - targets[i][0]) / (targets[i + 1][0] - targets[i][0]);
            return targets[i][1] + t * (targets[i + 1][1] - targets[i][1]);
        };
        // Dashed: a third of every stage-long step left open.
        for (double s = a; s < b; s += 1.0) {
            // The minimum keeps the last dash from running past the end of the piece.
            const double e = std::min(b, s + 0.66);
            canvas.Line(X(s), Y(at(s)), X(e), Y(at(e)), 2.0f, kTarget, 0.7f);
        }
    }

    // One line per policy.
    for (auto& [policy, points] : lines) {
        // The segments join neighbours in the list, so the points must be in stage order, which
        // the input need not be.
        std::sort(points.begin(), points.end(), [](auto* a, auto* b) { return a->stage < b->stage; });
        const Colour c = PolicyColour(policy);
        // Written as i + 1 < size so that a single point gives no segment; it still gets its dot
        // below.
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            canvas.Line(X(points[i]->stage), Y(points[i]->winRate()), X(points[i + 1]->stage),
                        Y(points[i + 1]->winRate()), 2.5f, c);
        }
        for (const StageSummary* s : points) {
            canvas.Dot(X(s->stage), Y(s->winRate()), 3.0f, c);
        }
    }

    // Title and legend.
    canvas.Text(font, "reefhunt balance: share of runs won per stage", static_cast<float>(kLeft), 34, 22,
                kText);
    // The caption takes the run count of the first summary to hold for all of them.
    const int runs = summaries.empty() ? 0 : summaries.front().runs;
    canvas.Text(font, fmt::format("stages {}-{}, {} runs a stage and policy", first, last, runs),
                static_cast<float>(kLeft), 58, 15, kMuted);
    float legendX = static_cast<float>(kWidth - kRight);
    std::vector<std::pair<std::string, Colour>> legend;
    for (const auto& [policy, points] : lines) {
        legend.emplace_back(PolicyName(policy), PolicyColour(policy));
    }
    legend.emplace_back("saver target", kTarget);
    // Entries are placed from the right edge leftwards, so walking the list backwards makes it
    // read in its own order from left to right.
    for (auto it = legend.rbegin(); it != legend.rend(); ++it) {
        const float w = canvas.Text(font, it->first, 0, 0, 16, kText, true);
        legendX -= w;
        canvas.Text(font, it->first, legendX, 44, 16, kText);
        // 22 pixels for the colour sample and 8 between it and the name.
        legendX -= 30;
        canvas.Line(legendX, 38, legendX + 22, 38, 3.0f, it->second);
        legendX -= 22;
    }
    return engine::WritePng(file, kWidth, kHeight, canvas.rgba());
}

}  // namespace reef::app
