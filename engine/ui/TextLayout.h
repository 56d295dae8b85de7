#pragma once
// Turns a string into placed glyphs: UTF-8 decoding, colour tags, line
// breaking (CJK between any two characters, Latin at spaces, an over-long word
// wherever it must) and line metrics. Units are canvas units.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Font;
struct Glyph;

struct TextSettings {
    int fontSize = 14;        // canvas units
    float pixelScale = 1.0f;  // screen pixels per canvas unit: glyphs are rasterised at fontSize * pixelScale
    float lineSpacing = 1.0f;
    bool wrap = true;
    bool richText = true;
    glm::vec4 color{1.0f};
};

struct LaidGlyph {
    char32_t codepoint = 0;
    float x = 0;  // pen position from the start of the line
    glm::vec4 color{1.0f};
    const Glyph* glyph = nullptr;
};

struct TextLine {
    size_t begin = 0;  // glyph range [begin, end)
    size_t end = 0;
    float width = 0;  // without trailing spaces
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0;       // the widest line
    float height = 0;      // all lines
    float ascender = 0;    // of the first line, from its top to its baseline
    float lineHeight = 0;  // distance between baselines
};

// Lays `text` out in lines no wider than `maxWidth` when wrapping (a negative width never wraps).
TextLayoutResult LayoutText(Font& font, std::string_view text, const TextSettings& settings, float maxWidth);

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
// Whether a line may break between any two of these (Han, kana, Hangul, full-width forms).
bool IsCjk(char32_t c);

}  // namespace engine
