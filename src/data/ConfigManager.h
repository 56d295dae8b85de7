#pragma once
// The outside SDKs' identifiers (attribution app id and event tokens, ad
// mediation ids), read once from a JSON file in the streaming-assets folder.
// Their values are deployment data: they are never written to the log.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "src/data/SdkConfig.h"

namespace reef {

class ConfigManager {
public:
    static constexpr const char* kFileName = "Target014-Android.json";

    // The process's configuration, read from the current world's streaming-assets folder on first use.
    static ConfigManager& getInstance();
    // Discards the configuration and reads the file again.
    static void newcon();

    explicit ConfigManager(std::filesystem::path streamingAssets);

    // True once every value was taken over. A missing, empty or malformed
    // file, or a value of the wrong type, is logged (never with its values),
    // leaves every section invalid and returns false.
    bool load(const std::string& fileName);

    ConfigBasic basic;
    ConfigAdjust adjust;
    ConfigIronsrc ironsrc;
    ConfigMax max;

private:
    static std::filesystem::path CurrentStreamingAssets();

    std::filesystem::path streamingAssets_;
    static inline std::unique_ptr<ConfigManager> instance_;
};

}  // namespace reef
