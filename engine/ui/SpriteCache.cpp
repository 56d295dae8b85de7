/*
 * Supplies sprites by name, making each on first request and keeping it. Get looks in the sprite
 * map, and Make either draws a white shape for a built-in name or asks GetTexture for an image
 * file. Pixels live in images_, while sprites hold plain pointers to them, so an image has to stay
 * in that map as long as its sprite is in use. Failures are logged and end as null.
 */
#include "engine/ui/SpriteCache.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

// Coverage of a pixel by a rounded rectangle of w x h with radius r, sampled
// at the pixel centre with a one-pixel soft edge.
float RoundedCoverage(float px, float py, float w, float h, float r) {
    // The nearest point of the rectangle inset by r; within the straight parts the distance is
    // short and coverage is full. For r 8 in 18 x 18, the corner pixel is about 10.6 away and gets
    // 0, while the middle pixel of an edge is 7.5 away and gets 1. Needs w and h of at least 2r,
    // or the clamp bounds cross.
    float cx = std::clamp(px, r, w - r);
    float cy = std::clamp(py, r, h - r);
    float d = std::hypot(px - cx, py - cy);
    return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

std::unique_ptr<UiImage> DrawShape(int w, int h, float radius) {
    auto img = std::make_unique<UiImage>();
    img->id = NextUiImageId();
    img->width = w;
    img->height = h;
    // Everything starts as opaque white and the loop changes alpha alone, so soft edges do not
    // darken.
    img->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    img->version = 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float a = radius <= 0
                          ? 1.0f
                          : RoundedCoverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                            static_cast<float>(w), static_cast<float>(h), radius);
            img->rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    return img;
}

}  // namespace

const Sprite* SpriteCache::Get(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        // A failed name is remembered as null so the error is written once.
        it = sprites_.emplace(std::string(name), Make(std::string(name))).first;
    }
    // The map holds the sprite by pointer, so its address stays the same when other names are
    // added.
    return it->second.get();
}

std::unique_ptr<Sprite> SpriteCache::Make(const std::string& name) {
    auto sprite = std::make_unique<Sprite>();
    sprite->name = name;
    const std::string roundPrefix = "ui/round";
    if (name == "ui/white") {
        auto img = DrawShape(4, 4, 0);
        sprite->image = img.get();
        sprite->size = {4, 4};
        sprite->generated = true;
        // Stored under the bare name, while GetTexture puts "file:" in front, so a drawn shape and
        // a file of the same name cannot meet. The raw pointer is taken before the move empties
        // img.
        images_[name] = std::move(img);
        return sprite;
    }
    if (name == "ui/circle") {
        constexpr int kEdge = 128;
        // A radius of half the edge leaves no straight side, which makes the rounded rectangle a
        // circle.
        auto img = DrawShape(kEdge, kEdge, kEdge / 2.0f);
        sprite->image = img.get();
        sprite->size = {kEdge, kEdge};
        sprite->generated = true;
        images_[name] = std::move(img);
        return sprite;
    }
    // Any name with this prefix is taken as a shape and never looked up as a file.
    if (name.rfind(roundPrefix, 0) == 0) {
        int radius = 0;
        const char* first = name.data() + roundPrefix.size();
        const char* last = name.data() + name.size();
        auto [end, ec] = std::from_chars(first, last, radius);
        // end != last turns away trailing text such as "8px"; a missing number fails in ec.
        if (ec != std::errc() || end != last || radius < 1 || radius > 256) {
            log::Error(
                "sprite \"{}\": a rounded rectangle needs a radius of 1 to 256 pixels after \"ui/round\"",
                name);
            return nullptr;
        }
        // Corners plus a two-pixel stretchable middle; drawn sliced, the radius
        // stays the same at any size.
        int edge = radius * 2 + 2;
        auto img = DrawShape(edge, edge, static_cast<float>(radius));
        sprite->image = img.get();
        sprite->size = {edge, edge};
        float b = static_cast<float>(radius);
        // Radius 8 gives an edge of 18 and borders of 8, leaving the 2 pixels that stretch.
        sprite->border = {b, b, b, b};
        sprite->generated = true;
        images_[name] = std::move(img);
        return sprite;
    }
    const UiImage* img = GetTexture(name);
    if (img == nullptr) {
        return nullptr;
    }
    sprite->image = img;
    sprite->size = {img->width, img->height};
    return sprite;
}

const UiImage* SpriteCache::GetTexture(std::string_view path) {
    std::string key = "file:" + std::string(path);
    if (auto it = images_.find(key); it != images_.end()) {
        return it->second.get();
    }
    auto img = LoadImageFile(std::string(path));
    const UiImage* raw = img.get();
    // A failed load is stored as null too, so the file is not tried again on the next request.
    images_[key] = std::move(img);
    return raw;
}

std::unique_ptr<UiImage> SpriteCache::LoadImageFile(const std::string& path) {
    Resources* res = nullptr;
    if (auto* env = world_.FindService<Environment>()) {
        res = env->resources();
    }
    if (res == nullptr) {
        log::Error("sprite \"{}\": no resources are set up to load it from", path);
        return nullptr;
    }
    std::filesystem::path file = res->Locate(path);
    if (file.empty()) {
        log::Error("sprite \"{}\": no such image under the resources", path);
        return nullptr;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // Reads only the dimensions, so an oversized image is turned down before memory is spent on
    // decoding it.
    if (stbi_info(file.string().c_str(), &w, &h, &channels) == 0) {
        log::Error("sprite \"{}\": {} is not a readable image ({})", path, file.string(),
                   stbi_failure_reason());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxTextureEdge || h > kMaxTextureEdge) {
        log::Error("sprite \"{}\": {} is {}x{} pixels; at most {} per edge is accepted", path, file.string(),
                   w, h, kMaxTextureEdge);
        return nullptr;
    }
    // The 4 asks for RGBA whatever the file holds, which the w * h * 4 copy below relies on;
    // channels still reports the file's own count.
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        log::Error("sprite \"{}\": {} cannot be decoded ({})", path, file.string(), stbi_failure_reason());
        return nullptr;
    }
    auto img = std::make_unique<UiImage>();
    img->id = NextUiImageId();
    img->width = w;
    img->height = h;
    img->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    img->version = 1;
    // stb_image owns its buffer, so it is released once the pixels are copied.
    stbi_image_free(pixels);
    return img;
}

}  // namespace engine
