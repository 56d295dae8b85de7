#pragma once
// The files of an unpacked cache folder the widget can use: videos for the
// player, images for an icon's frames, in a steady order (names compared with
// their numbers as numbers, so "frame10" follows "frame9"). Files ending in
// ".meta", hidden files and anything else are left out.

#include <filesystem>
#include <vector>

namespace reef {

struct CrossMedia {
    enum class Kind { Video, Image };
    // Nothing when the folder is missing or empty.
    static std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder, Kind kind);
    // "frame9" < "frame10".
    static bool NaturalLess(const std::string& a, const std::string& b);
};

}  // namespace reef
