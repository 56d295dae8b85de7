#pragma once
// Unpacks a zip archive that came from outside (a download) without letting
// it reach anything but its own folder: entries with absolute paths, ".."
// parts, links or other special files, more entries or bytes than the limits,
// or an unlikely compression ratio reject the whole archive. Everything is
// written into a temporary folder beside the target and renamed onto it only
// once every entry is out, so a half-unpacked archive never looks finished.
// Safe to call from a worker thread.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

struct ZipLimits {
    int64_t maxEntries = 2000;
    int64_t maxTotalBytes = 1ll << 30;  // unpacked, all entries together
    // Unpacked over packed size past which an entry (over kRatioFloorBytes) is refused.
    double maxRatio = 200;
    static constexpr int64_t kRatioFloorBytes = 64 * 1024;
};

struct ZipOutcome {
    enum class Kind {
        Extracted,  // the folder holds every entry
        Rejected,   // the archive is broken or breaks the rules; nothing was left behind
        Failed,     // a local problem (disk, permissions, a stop request); worth trying again later
    };
    Kind kind = Kind::Failed;
    std::string message;  // what and where, for the log
    int64_t files = 0;
    int64_t bytes = 0;
};

// Unpacks `archive` into `folder`, which must not exist yet. `stop`, when
// given, is read between blocks and ends the work as Failed.
ZipOutcome ExtractZipSafely(const std::filesystem::path& archive, const std::filesystem::path& folder,
                            const ZipLimits& limits = {}, const std::atomic<bool>* stop = nullptr);

// The temporary folder an extraction into `folder` writes before its rename.
std::filesystem::path ZipStagingFolder(const std::filesystem::path& folder);

}  // namespace engine
