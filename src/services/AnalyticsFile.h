#pragma once
// Where the SDK stand-ins put what a real SDK would send: one JSON line per
// event in "analytics.jsonl" of the persistent-data folder. Past a size cap
// the file is renamed "analytics.jsonl.1" (replacing the one before) and a new
// one begins, so the folder never holds more than about twice the cap.

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace reef {

class AnalyticsFile {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOlderFileName = "analytics.jsonl.1";
    static constexpr uintmax_t kDefaultMaxBytes = uintmax_t{1} << 20;

    // An empty folder keeps nothing (a world with no data folder).
    explicit AnalyticsFile(std::filesystem::path folder, uintmax_t maxBytes = kDefaultMaxBytes);

    // Appends the record as one line; false (logged with the path) when it cannot.
    bool Append(const nlohmann::ordered_json& record);
    std::filesystem::path path() const;

private:
    // Moves a full file aside before `lineBytes` more would take it past the cap.
    void RotateFor(size_t lineBytes);

    std::filesystem::path folder_;
    uintmax_t maxBytes_;
};

// What a log line shows in place of an identifier.
std::string HiddenId(const std::string& id);

}  // namespace reef
