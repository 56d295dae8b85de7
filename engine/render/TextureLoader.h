#pragma once
// Decodes PNG and JPG files into images the backends upload. Pictures larger
// than the limit are refused (logged) rather than eating video memory.

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/render/UiDrawList.h"

namespace engine {

// Largest width or height accepted, in pixels.
constexpr int kMaxTextureSize = 4096;

// The decoded image (RGBA, rows from the top), or nothing (logged with the file and the reason).
std::optional<UiImage> LoadImageFile(const std::filesystem::path& file, int maxSize = kMaxTextureSize);
std::optional<UiImage> DecodeImage(const unsigned char* bytes, size_t size, const std::string& where,
                                   int maxSize = kMaxTextureSize);

// Writes RGBA pixels (rows from the top) as a PNG; false (logged) on failure.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
