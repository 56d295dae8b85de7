/*
 * Finds the media files of one kind below a folder and returns them in natural order. ListFiles
 * walks the tree, drops hidden and ".meta" entries, keeps regular files that HasExtension accepts,
 * and sorts what is left with NaturalLess on the paths relative to that folder.
 */
#include "src/crosspromo/CrossMedia.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace reef {

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The extension keeps its dot and is lowered first, so "Clip.MP4" matches ".mp4".
bool HasExtension(const fs::path& file, CrossMedia::Kind kind) {
    static constexpr std::array<std::string_view, 7> kVideo = {".mp4", ".m4v", ".mov", ".webm",
                                                               ".mkv", ".avi", ".ogv"};
    static constexpr std::array<std::string_view, 3> kImage = {".png", ".jpg", ".jpeg"};
    const std::string ext = Lower(file.extension().string());
    if (kind == CrossMedia::Kind::Video) {
        return std::find(kVideo.begin(), kVideo.end(), ext) != kVideo.end();
    }
    return std::find(kImage.begin(), kImage.end(), ext) != kImage.end();
}

}  // namespace

// Walks both texts together, taking a run of digits on both sides as one number and other
// characters byte by byte, so case counts.
bool CrossMedia::NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (std::isdigit(ca) != 0 && std::isdigit(cb) != 0) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei])) != 0) {
                ++ei;
            }
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej])) != 0) {
                ++ej;
            }
            // Leading zeros aside, the longer run of digits is the larger number.
            std::string_view na(a.data() + i, ei - i), nb(b.data() + j, ej - j);
            // One digit is kept, so "000" becomes "0" and not an empty run.
            while (na.size() > 1 && na.front() == '0') {
                na.remove_prefix(1);
            }
            while (nb.size() > 1 && nb.front() == '0') {
                nb.remove_prefix(1);
            }
            if (na.size() != nb.size()) {
                return na.size() < nb.size();
            }
            // Runs of equal length compare as text just as they would as numbers. Nothing is
            // converted, so a very long run cannot overflow.
            if (na != nb) {
                return na < nb;
            }
            // Equal numbers are passed whole, zeros included: "a01" and "a1" order neither before
            // the other.
            i = ei;
            j = ej;
            continue;
        }
        if (ca != cb) {
            return ca < cb;
        }
        ++i;
        ++j;
    }
    // One text ran out first; the one with less left is smaller, so "a" comes before "ab".
    return a.size() - i < b.size() - j;
}

std::vector<fs::path> CrossMedia::ListFiles(const fs::path& folder, Kind kind) {
    std::vector<fs::path> files;
    if (folder.empty()) {
        return files;
    }
    // With an error code a missing folder ends the loop at once instead of throwing.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        const std::string name = file.filename().string();
        if (!name.empty() && name.front() == '.') {
            // Without this the walk would still enter a hidden folder and list its files.
            if (it->is_directory(ec)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        if (name.ends_with(".meta") || !it->is_regular_file(ec) || !HasExtension(file, kind)) {
            continue;
        }
        files.push_back(file);
    }
    // Subfolder names count too: "a/frame2.png" comes before "b/frame1.png".
    std::sort(files.begin(), files.end(), [&folder](const fs::path& a, const fs::path& b) {
        return NaturalLess(a.lexically_relative(folder).string(), b.lexically_relative(folder).string());
    });
    return files;
}

}  // namespace reef
