#pragma once
// Where the SDK stand-ins put what a real SDK would send: one JSON line per
// event in "analytics.jsonl" of the persistent-data folder.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace reef {

class AnalyticsFile {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // An empty folder keeps nothing (a world with no data folder).
    explicit AnalyticsFile(std::filesystem::path folder);

    // Appends the record as one line; false (logged with the path) when it cannot.
    bool Append(const nlohmann::ordered_json& record);
    std::filesystem::path path() const;

private:
    std::filesystem::path folder_;
};

// What a log line shows in place of an identifier.
std::string HiddenId(const std::string& id);

}  // namespace reef
