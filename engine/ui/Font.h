#pragma once
// A FreeType face and the cache of its rendered glyphs, packed into atlas
// pages (UiImages owned here). Glyphs are kept per pixel size, for the life of
// the font; a page fills from the top in shelves.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/UiDrawList.h"

namespace engine {

struct Glyph {
    float advance = 0;  // pixels to the next pen position
    int bearingX = 0;   // from the pen to the bitmap's left edge
    int bearingY = 0;   // from the baseline up to the bitmap's top edge
    int width = 0;
    int height = 0;
    const UiImage* page = nullptr;  // null for glyphs with no pixels (spaces)
    int x = 0;                      // top-left of the bitmap in the page, pixels
    int y = 0;
};

struct LineMetrics {
    float ascender = 0;   // pixels above the baseline
    float descender = 0;  // pixels below it (positive)
    float lineHeight = 0;
};

class Font {
public:
    // The default face: the CJK font Debian ships in fonts-wqy-microhei.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // The icons: Material Design's icon font (fonts-material-design-icons-iconfont), whose glyphs sit
    // in the private use area the text face leaves empty; a label writes an icon as its code point.
    static constexpr const char* kIconPath =
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
    static constexpr int kPageSize = 1024;

    // A FreeType face (defined in Font.cpp).
    struct Face;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False (logged) when the file is missing or not a font; the font then draws nothing.
    bool Load(const std::filesystem::path& file, int faceIndex = 0);
    bool loaded() const;
    // A face asked for the code points the main one has no glyph for (icons); false (logged)
    // when it cannot be opened: those code points then draw nothing.
    bool LoadFallback(const std::filesystem::path& file);
    bool hasFallback() const;
    // Whether either face has a glyph for the code point.
    bool HasGlyph(char32_t codepoint) const;

    // The glyph of a code point at a pixel size, rendered on first use.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    LineMetrics Metrics(int pixelSize);
    // Pixels to add to the pen between `left` and `right` at a pixel size (negative pulls them
    // together, as in "AV"): the face's kerning pairs, 0 when it has none (the wqy face has none).
    float Kerning(char32_t left, char32_t right, int pixelSize);
    bool hasKerning() const;

    // Drops every cached glyph and page (benchmarks measure cold caches this way).
    void ClearCache();
    size_t glyphCount() const { return glyphs_.size(); }
    const std::vector<std::unique_ptr<UiImage>>& pages() const { return pages_; }

private:
    bool SetSize(int pixelSize);
    static bool SetFaceSize(Face& face, int pixelSize);
    bool Pack(int w, int h, int& outX, int& outY, UiImage*& outPage);

    std::unique_ptr<Face> face_;
    std::unique_ptr<Face> fallback_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<int, LineMetrics> metrics_;
    std::unordered_map<uint64_t, float> kerning_;  // by pixel size and pair
    std::vector<std::unique_ptr<UiImage>> pages_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int currentSize_ = 0;
};

}  // namespace engine
