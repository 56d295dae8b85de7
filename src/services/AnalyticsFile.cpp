/*
 * Appends JSON records to a file in one folder, one compact line per record, and moves the file
 * aside at a byte cap. Append serialises first, because RotateFor needs the line's length to
 * decide before the write.
 */
#include "src/services/AnalyticsFile.h"

#include <fstream>

#include "engine/core/Log.h"

namespace reef {

AnalyticsFile::AnalyticsFile(std::filesystem::path folder, uintmax_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

void AnalyticsFile::RotateFor(size_t lineBytes) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path(), ec);
    // A missing file gives an error and has nothing to move; an empty one takes even a line longer
    // than the cap. With a cap of 100, 90 bytes plus 10 stay, while 90 plus 11 rotate.
    if (ec || size == 0 || size + lineBytes <= maxBytes_) {
        return;
    }
    std::filesystem::rename(path(), folder_ / kOlderFileName, ec);
    if (ec) {
        engine::log::Error("analytics: {} is full ({} bytes) and cannot be moved aside: {}", path().string(),
                           size, ec.message());
    }
}

std::filesystem::path AnalyticsFile::path() const {
    // Joining onto an empty folder would give a bare file name in the working directory.
    return folder_.empty() ? folder_ : folder_ / kFileName;
}

bool AnalyticsFile::Append(const nlohmann::ordered_json& record) {
    if (folder_.empty()) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // Replacement keeps a record with a stray byte from throwing mid-frame.
    const std::string line =
        record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
    RotateFor(line.size());
    std::ofstream out(path(), std::ios::binary | std::ios::app);
    out << line;
    out.flush();
    if (!out) {
        engine::log::Error("analytics: cannot append to {}", path().string());
        return false;
    }
    return true;
}

std::string HiddenId(const std::string& id) {
    return id.empty() ? "<none>" : "<hidden>";
}

}  // namespace reef
