/*
 * Turns encoded image bytes into RGBA pixels held in memory, and writes such pixels back out as
 * PNG. Loading from disk reads the whole file and passes its bytes to the in-memory decoder, so
 * both routes share the same size checks and id assignment. Failures are logged and come back as
 * an empty optional or false.
 */
#include "engine/render/TextureLoader.h"

#include <limits>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {

std::optional<UiImage> DecodeImage(const unsigned char* bytes, size_t size, const std::string& where,
                                   int maxSize) {
    // stb_image takes the length as an int, so a larger size would be mangled by the casts below.
    if (size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        log::Error("texture {}: the file is empty or too large to decode", where);
        return std::nullopt;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // Read the header first so an oversized picture is refused before it is decoded.
    if (stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) == 0) {
        log::Error("texture {}: not a PNG or JPG image ({})", where, stbi_failure_reason());
        return std::nullopt;
    }
    // Each side is tested separately: at the default limit 4096x4096 passes, taking 64 MiB as
    // RGBA, while 5000x100 is refused.
    if (w <= 0 || h <= 0 || w > maxSize || h > maxSize) {
        log::Error("texture {}: {}x{} is over the limit of {}x{} pixels; not loaded", where, w, h, maxSize,
                   maxSize);
        return std::nullopt;
    }
    // The final 4 makes stb_image expand to RGBA whatever the file holds; channels still receives
    // the file's own count, so the copy below must not use it.
    unsigned char* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        log::Error("texture {}: cannot be decoded ({})", where, stbi_failure_reason());
        return std::nullopt;
    }
    UiImage image;
    image.id = NextUiImageId();
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // A GpuTexture starts at version 0, so 1 already counts as a change.
    image.version = 1;
    stbi_image_free(pixels);
    return image;
}

std::optional<UiImage> LoadImageFile(const std::filesystem::path& file, int maxSize) {
    auto bytes = ReadFile(file);
    if (!bytes) {
        log::Error("texture {} cannot be read", file.string());
        return std::nullopt;
    }
    return DecodeImage(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), file.string(),
                       maxSize);
}

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
    // The PNG writer gets no buffer length, so the vector must hold exactly four bytes per pixel:
    // 2x3 needs 24.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        log::Error("screenshot {}: no picture to write ({}x{}, {} bytes)", file.string(), width, height,
                   rgba.size());
        return false;
    }
    if (stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        log::Error("screenshot {} cannot be written", file.string());
        return false;
    }
    return true;
}

}  // namespace engine
