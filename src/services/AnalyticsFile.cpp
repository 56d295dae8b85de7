#include "src/services/AnalyticsFile.h"

#include <fstream>

#include "engine/core/Log.h"

namespace reef {

AnalyticsFile::AnalyticsFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path AnalyticsFile::path() const {
    return folder_.empty() ? folder_ : folder_ / kFileName;
}

bool AnalyticsFile::Append(const nlohmann::ordered_json& record) {
    if (folder_.empty()) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::ofstream out(path(), std::ios::binary | std::ios::app);
    // Replacement keeps a record with a stray byte from throwing mid-frame.
    out << record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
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
