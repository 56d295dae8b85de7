/*
 * Renders glyphs through FreeType on first request and keeps them in atlas pages. GetGlyph clamps
 * the size, looks in the cache, chooses between main and fallback face, has Pack reserve a place
 * and copies the coverage there. Metrics and Kerning keep caches of their own and read the main
 * face alone. A FreeType face holds one current size, so each path sets the size before reading.
 * Cached results depend on the loaded faces, which is why loading either one empties all caches.
 */
#include "engine/ui/Font.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"

namespace engine {
namespace {

// Text sizes outside this range are clamped: a huge size would fill pages with one glyph.
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 256;
constexpr int kPadding = 1;  // empty pixels around each glyph so filtering does not bleed

}  // namespace

// Owns one library and one face. The face goes first, because closing the library destroys what
// belongs to it; the null checks allow for a half-opened one.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Kept by SetFaceSize, which serves the fallback; the main face's size is in `currentSize_`.
    int size = 0;  // the pixel size set last
    ~Face() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

// Defined here, where Face is complete, as unique_ptr needs in order to delete it.
Font::Font() = default;
Font::~Font() = default;

bool Font::loaded() const {
    return face_ != nullptr && face_->face != nullptr;
}

namespace {

std::unique_ptr<Font::Face> OpenFace(const std::filesystem::path& file, int faceIndex,
                                     const char* consequence) {
    auto f = std::make_unique<Font::Face>();
    if (FT_Init_FreeType(&f->library) != 0) {
        log::Error("font {}: FreeType cannot start", file.string());
        return nullptr;
    }
    if (FT_Error err = FT_New_Face(f->library, file.string().c_str(), faceIndex, &f->face); err != 0) {
        // Keeps the destructor from closing a face that never opened; returning null then frees
        // the library.
        f->face = nullptr;
        log::Error("font {}: cannot be opened as a font (FreeType error {}); {}", file.string(), err,
                   consequence);
        return nullptr;
    }
    // Lets characters be looked up directly by Unicode code point.
    FT_Select_Charmap(f->face, FT_ENCODING_UNICODE);
    return f;
}

}  // namespace

bool Font::Load(const std::filesystem::path& file, int faceIndex) {
    ClearCache();
    face_ = OpenFace(file, faceIndex, "text will not be drawn");
    // A new face has no size set yet. With the old number left in place, SetSize could skip the
    // FreeType call.
    currentSize_ = 0;
    return face_ != nullptr;
}

bool Font::LoadFallback(const std::filesystem::path& file) {
    // Code points neither face had are cached too, and would hide the glyphs the new fallback
    // brings.
    ClearCache();
    fallback_ = OpenFace(file, 0, "the icons will not be drawn");
    return fallback_ != nullptr;
}

bool Font::hasFallback() const {
    return fallback_ != nullptr && fallback_->face != nullptr;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return (loaded() && FT_Get_Char_Index(face_->face, codepoint) != 0) ||
           (hasFallback() && FT_Get_Char_Index(fallback_->face, codepoint) != 0);
}

bool Font::SetFaceSize(Face& face, int pixelSize) {
    if (face.size != pixelSize) {
        // Width 0 means the same as the height. The size is recorded only on success, so a failed
        // one is tried again.
        if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            return false;
        }
        face.size = pixelSize;
    }
    return true;
}

// Invalidates each Glyph reference and page pointer handed out before. The shelf position goes
// back to zero along with the pages it refers to.
void Font::ClearCache() {
    glyphs_.clear();
    metrics_.clear();
    kerning_.clear();
    pages_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

bool Font::hasKerning() const {
    return loaded() && FT_HAS_KERNING(face_->face);
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
    if (!hasKerning()) {
        return 0;
    }
    // Clamped before the key is built, so sizes 300 and 256 share one entry. In the key the right
    // code point takes bits 0 to 20, the left 21 to 41 and the size those above.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // Code points fit in 21 bits.
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 42) |
                         (static_cast<uint64_t>(left & 0x1FFFFF) << 21) |
                         static_cast<uint64_t>(right & 0x1FFFFF);
    if (auto it = kerning_.find(key); it != kerning_.end()) {
        return it->second;
    }
    float pixels = 0;
    FT_UInt l = FT_Get_Char_Index(face_->face, left);
    FT_UInt r = FT_Get_Char_Index(face_->face, right);
    FT_Vector delta{};
    // A pair with a character the main face lacks, such as an icon from the fallback, gets 0.
    if (l != 0 && r != 0 && SetSize(pixelSize) &&
        FT_Get_Kerning(face_->face, l, r, FT_KERNING_DEFAULT, &delta) == 0) {
        pixels = static_cast<float>(delta.x) / 64.0f;  // 26.6 fixed point
    }
    // Zero results are stored too, so pairs without kerning are not looked up again.
    kerning_.emplace(key, pixels);
    return pixels;
}

bool Font::SetSize(int pixelSize) {
    if (!loaded()) {
        return false;
    }
    if (pixelSize != currentSize_) {
        if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            return false;
        }
        currentSize_ = pixelSize;
    }
    return true;
}

LineMetrics Font::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (auto it = metrics_.find(pixelSize); it != metrics_.end()) {
        return it->second;
    }
    LineMetrics m;
    if (SetSize(pixelSize)) {
        // These belong to the size just set, so they are valid only after SetSize has succeeded.
        const FT_Size_Metrics& sm = face_->face->size->metrics;
        m.ascender = static_cast<float>(sm.ascender) / 64.0f;
        // FreeType gives a negative descender for below the baseline; the sign is flipped, so -320
        // becomes 5 pixels.
        m.descender = -static_cast<float>(sm.descender) / 64.0f;
        m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    } else {
        // No font: keep layout sensible so rects and wrapping still behave.
        m.ascender = static_cast<float>(pixelSize) * 0.8f;
        m.descender = static_cast<float>(pixelSize) * 0.2f;
        m.lineHeight = static_cast<float>(pixelSize);
    }
    metrics_[pixelSize] = m;
    return m;
}

// Reserves a place on the current shelf, else on a new shelf below, else on a new page. Earlier
// pages are not searched for gaps.
bool Font::Pack(int w, int h, int& outX, int& outY, UiImage*& outPage) {
    // Refused up front, since even an empty page could not hold it.
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) {
        return false;
    }
    auto newPage = [this] {
        auto page = std::make_unique<UiImage>();
        page->id = NextUiImageId();
        page->width = kPageSize;
        page->height = kPageSize;
        page->rgba.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
        // White glyphs: the quad colour tints them; alpha is the coverage.
        for (size_t i = 0; i < page->rgba.size(); i += 4) {
            page->rgba[i] = page->rgba[i + 1] = page->rgba[i + 2] = 255;
        }
        page->version = 1;
        // Pages are held by pointer, so the addresses stored in glyphs survive growth of this
        // vector.
        pages_.push_back(std::move(page));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    };
    if (pages_.empty()) {
        newPage();
    }
    if (shelfX_ + w + kPadding > kPageSize) {
        // The next shelf starts below the tallest glyph of this one.
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > kPageSize) {
        newPage();
    }
    // A first glyph of 10x12 lands at (1, 1) and moves the shelf to x 11; the next lands at x 12,
    // leaving column 11 empty between them.
    outX = shelfX_ + kPadding;
    outY = shelfY_ + kPadding;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    outPage = pages_.back().get();
    return true;
}

// The reference stays good while more glyphs are added, since unordered_map does not move its
// elements, but not past ClearCache.
const Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | static_cast<uint64_t>(codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    Glyph g;
    // The main face draws what it has; the fallback (the icons) what it lacks.
    Face* face = loaded() ? face_.get() : nullptr;
    // The fallback is asked only when a main face is loaded; if neither has the character, the
    // main face is kept.
    if (face != nullptr && FT_Get_Char_Index(face->face, codepoint) == 0 && hasFallback() &&
        FT_Get_Char_Index(fallback_->face, codepoint) != 0) {
        face = fallback_.get();
    }
    // Each face remembers its size separately. With no face at all, both sides are null and
    // SetSize answers false.
    const bool sized =
        face == face_.get() ? SetSize(pixelSize) : face != nullptr && SetFaceSize(*face, pixelSize);
    if (sized && FT_Load_Char(face->face, codepoint, FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = face->face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        UiImage* page = nullptr;
        // Spaces have no pixels and reserve no room. Other pixel modes are not one coverage byte
        // per pixel, as the copy below expects.
        if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY &&
            Pack(g.width, g.height, g.x, g.y, page)) {
            for (int row = 0; row < g.height; ++row) {
                // Rows are `pitch` bytes apart, which can be more than the width.
                const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                uint8_t* dst = page->rgba.data() +
                               (static_cast<size_t>(g.y + row) * kPageSize + static_cast<size_t>(g.x)) * 4;
                for (int col = 0; col < g.width; ++col) {
                    // Only alpha is written; the white from Pack stays.
                    dst[col * 4 + 3] = src[col];
                }
            }
            // Marks the page's pixels as changed since the last version.
            ++page->version;
            g.page = page;
        } else {
            // With no size and a null page there is nothing to draw, but the advance still moves
            // the pen.
            g.width = g.height = 0;
        }
    } else {
        // No font or no such glyph: advance like a space so measurements stay plausible.
        g.advance = static_cast<float>(pixelSize) * 0.5f;
    }
    // Failures are cached as well, so a missing glyph is not rendered again on each use.
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
