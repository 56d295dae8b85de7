/*
 * Reads the first line of the kept file, puts it to the caller's own check, and makes and writes a
 * new id only when that gives nothing usable. The kind supplies both the check and the maker, so
 * no id format is fixed here.
 */
#include "engine/platform/InstallId.h"

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

std::string KeptInstallId(const std::filesystem::path& folder, const std::string& fileName,
                          const InstallIdKind& kind, bool* kept) {
    if (kept != nullptr) {
        *kept = false;
    }
    if (folder.empty()) {
        return kind.make();
    }
    const auto file = folder / fileName;
    // With an error_code these calls report failure instead of throwing: a failed exists check
    // counts as no file, and a folder that cannot be made shows up when the file fails to open.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::string text;
        std::getline(in, text);
        if (kind.valid(text)) {
            if (kept != nullptr) {
                *kept = true;
            }
            return text;
        }
        log::Warning("{}: {} does not hold a {} ({}); a new one is made", kind.what, file.string(), kind.what,
                     kind.shape);
    }
    std::string id = kind.make();
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << id << '\n';
    if (!out) {
        log::Error("{}: cannot write {}; the {} lasts this run only", kind.what, file.string(), kind.what);
    } else if (kept != nullptr) {
        *kept = true;
    }
    return id;
}

}  // namespace engine
