/*
 * Turns a UTF-8 string into positioned glyphs grouped into lines. LayoutText decodes the bytes,
 * lets ParseRich replace colour tags with a colour per character, then collects glyphs, advances
 * and kerning in arrays that share one index. One pass over them picks the line breaks, and its
 * emit helper writes the pen positions and line widths. Glyphs are fetched at the pixel size, and
 * their metrics are divided by the pixel scale to return to canvas units.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/core/Registry.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {

// Line feeds stay in the sequence as characters, since LayoutText finds forced breaks by them.
struct RichChar {
    char32_t c;
    glm::vec4 color;
};

// Closing punctuation stays with the character before it.
bool NoBreakBefore(char32_t c) {
    static const std::u32string kClosers = U"，。、！？；：）》」』】〕…,.!?;:)]}%";
    return kClosers.find(c) != std::u32string::npos;
}

// Strips one pair of matching quotes, tries the named colours by exact spelling, then leaves the
// rest to ParseColor. On false the caller keeps the tag as visible text.
bool ParseTagColor(std::string value, glm::vec4& out) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    static const std::map<std::string, glm::vec4> kNamed = {
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},      {"blue", {0, 0, 1, 1}},  {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"cyan", {0, 1, 1, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    if (auto it = kNamed.find(value); it != kNamed.end()) {
        out = it->second;
        return true;
    }
    return ParseColor(Json(value), out);
}

// Splits colour tags off the text; b, i and size tags are dropped (one face, one size per text).
std::vector<RichChar> ParseRich(const std::u32string& text, bool rich, glm::vec4 base) {
    std::vector<RichChar> out;
    out.reserve(text.size());
    // A stack of nested colours. The base colour at the bottom is never popped, so back() is valid
    // throughout.
    std::vector<glm::vec4> colors{base};
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (rich && c == U'<') {
            size_t close = text.find(U'>', i);
            if (close != std::u32string::npos) {
                // For "<b>" at i = 0, close is 2 and the tag is the one character between them.
                std::string tag = EncodeUtf8(std::u32string_view(text).substr(i + 1, close - i - 1));
                // The lower-case copy is for recognising the tag; the colour value is cut from the
                // original spelling.
                std::string lower = tag;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
                glm::vec4 col;
                bool consumed = false;
                if (lower.rfind("color=", 0) == 0 && ParseTagColor(tag.substr(6), col)) {
                    colors.push_back(col);
                    consumed = true;
                } else if (lower == "/color") {
                    // A surplus closing tag is swallowed without touching the base colour.
                    if (colors.size() > 1) {
                        colors.pop_back();
                    }
                    consumed = true;
                } else if (lower == "b" || lower == "/b" || lower == "i" || lower == "/i" ||
                           lower == "/size" || lower.rfind("size=", 0) == 0) {
                    consumed = true;
                }
                if (consumed) {
                    // The loop's own increment then steps past the '>'.
                    i = close;
                    continue;
                }
            }
        }
        // An unknown or unclosed tag ends up here with just its '<', and scanning goes on with the
        // next character, so "a < b" shows as typed.
        out.push_back({c, colors.back()});
    }
    return out;
}

}  // namespace

bool IsCjk(char32_t c) {
    // The first range includes ideographic punctuation such as U+3002, so canBreakBefore has to
    // ask NoBreakBefore before it allows a break.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Reads the sequence length from the lead byte, then shifts in six bits per continuation byte: E4
// B8 AD gives 0x4, 0x138, then U+4E2D.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        size_t extra = 0;
        char32_t cp = 0;
        if ((b >> 5) == 0x6) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b >> 4) == 0xE) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b >> 3) == 0x1E) {
            extra = 3;
            cp = b & 0x07;
        }
        // Stray continuation bytes leave extra at 0 and fail here, as does a sequence cut off by
        // the end of the string, so the loop below stays in bounds.
        bool ok = extra > 0 && i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            ok = (cb & 0xC0) == 0x80;
            cp = (cp << 6) | (cb & 0x3F);
        }
        // Smallest code point allowed for each count of extra bytes. It rejects overlong forms: C0
        // 80 decodes to 0, below the 0x80 needed for two bytes.
        static constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a valid character right after the bad byte is still
            // read. A string ending in E4 B8 yields two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The reverse of DecodeUtf8: U+4E2D becomes E4 B8 AD. Code points are not checked, so surrogates
// or values above 0x10FFFF must not be passed in.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

TextLayoutResult LayoutText(Font& font, std::string_view text, const TextSettings& settings, float maxWidth) {
    TextLayoutResult result;
    float ps = settings.pixelScale > 0 ? settings.pixelScale : 1.0f;
    // Rounded to whole pixels, and at least 1: size 13 at scale 1.5 is 19.5 and becomes 20.
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(settings.fontSize) * ps)));
    LineMetrics m = font.Metrics(pixelSize);
    result.ascender = m.ascender / ps;
    // Line spacing stretches the distance between baselines, while the first line keeps its
    // natural height.
    result.lineHeight = m.lineHeight / ps * settings.lineSpacing;
    float firstLineHeight = m.lineHeight / ps;

    std::vector<RichChar> chars = ParseRich(DecodeUtf8(text), settings.richText, settings.color);
    result.glyphs.reserve(chars.size());
    std::vector<float> advances;
    advances.reserve(chars.size());
    // kerns[k]: the pen's adjustment between glyph k - 1 and glyph k, left out at the start of a line.
    std::vector<float> kerns(chars.size(), 0.0f);
    if (font.hasKerning()) {
        for (size_t k = 1; k < chars.size(); ++k) {
            if (chars[k].c != U'\n' && chars[k - 1].c != U'\n') {
                kerns[k] = font.Kerning(chars[k - 1].c, chars[k].c, pixelSize) / ps;
            }
        }
    }
    for (const RichChar& rc : chars) {
        LaidGlyph g;
        g.codepoint = rc.c;
        g.color = rc.color;
        if (rc.c != U'\n') {
            // The result keeps this address, so the font's glyph must stay in place for as long as
            // the layout is used.
            g.glyph = &font.GetGlyph(rc.c, pixelSize);
            advances.push_back(g.glyph->advance / ps);
        } else {
            // A zero entry keeps advances in step with the glyph indices.
            advances.push_back(0);
        }
        result.glyphs.push_back(g);
    }

    const bool wrap = settings.wrap && maxWidth >= 0;
    // Closes a line over [begin, end) and writes x from the line's start. With advances 7, 7 and 4
    // for "ab ", the pen reaches 18 but the width is 14, the end of the last non-space.
    auto emit = [&](size_t begin, size_t end) {
        TextLine line{begin, end, 0};
        float x = 0;
        float trimmed = 0;
        for (size_t k = begin; k < end; ++k) {
            if (k > begin) {
                x += kerns[k];
            }
            result.glyphs[k].x = x;
            x += advances[k];
            if (result.glyphs[k].codepoint != U' ') {
                trimmed = x;
            }
        }
        line.width = trimmed;
        result.lines.push_back(line);
    };
    auto canBreakBefore = [&](size_t k) {
        if (k == 0) {
            return false;
        }
        char32_t c = result.glyphs[k].codepoint;
        char32_t prev = result.glyphs[k - 1].codepoint;
        // Asked first, so a closing mark does not start a wrapped line even after a space.
        if (NoBreakBefore(c)) {
            return false;
        }
        // No break falls between a letter and a following space, so the space stays at the end of
        // its line.
        return prev == U' ' || (c != U' ' && (IsCjk(c) || IsCjk(prev)));
    };

    size_t lineStart = 0;
    size_t lastBreak = 0;
    float x = 0;
    for (size_t k = 0; k < result.glyphs.size(); ++k) {
        char32_t c = result.glyphs[k].codepoint;
        if (c == U'\n') {
            emit(lineStart, k);
            // The line feed belongs to neither line. "a\n" therefore gives two lines, the second
            // empty.
            lineStart = lastBreak = k + 1;
            x = 0;
            continue;
        }
        if (k > lineStart && canBreakBefore(k)) {
            lastBreak = k;
        }
        x += (k > lineStart ? kerns[k] : 0.0f) + advances[k];
        // Spaces may hang past the edge; they are not drawn at the end of a line.
        if (wrap && c != U' ' && x > maxWidth + 0.01f && k > lineStart) {
            // Without a break chance the word is cut before glyph k. Because k is past lineStart,
            // a line holds at least one glyph even in a width narrower than that. With advances of
            // 10 and a width of 30, "aa bbb" overflows at the first b and cuts there, giving "aa "
            // and "bbb".
            size_t cut = lastBreak > lineStart ? lastBreak : k;
            emit(lineStart, cut);
            lineStart = cut;
            // Needed when the break fell inside a run of spaces before a closing mark. The skipped
            // spaces belong to no line.
            while (lineStart < k && result.glyphs[lineStart].codepoint == U' ') {
                ++lineStart;
            }
            lastBreak = lineStart;
            x = 0;
            // Measures again what moved to the new line, up to and including k, now without
            // kerning before its first glyph.
            for (size_t j = lineStart; j <= k; ++j) {
                x += (j > lineStart ? kerns[j] : 0.0f) + advances[j];
            }
        }
    }
    // Runs for empty text too, so there is at least one line and size() - 1 below cannot wrap
    // around.
    emit(lineStart, result.glyphs.size());

    for (const TextLine& line : result.lines) {
        result.width = std::max(result.width, line.width);
    }
    // A first line of 20 and two further steps of 15 give 50. Text::Layout inverts this formula
    // when truncating, so the two must change together.
    result.height = firstLineHeight + result.lineHeight * static_cast<float>(result.lines.size() - 1);
    return result;
}

}  // namespace engine
