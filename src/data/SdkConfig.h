#pragma once
// The outside SDKs' identifiers as the configuration file holds them, and the
// reader of that file's text. Apart from ConfigManager so the reader can be
// tested and fuzzed without a world.

#include <map>
#include <string>
#include <string_view>

namespace reef {

struct ConfigBasic {
    std::string Version;
    std::string BIName;
    std::string Platform;
    std::string GameName;
    std::string PackageName;
};

struct ConfigAdjust {
    bool Vaild = false;
    std::string AppID;
    // Event name -> event token.
    std::map<std::string, std::string> events;
};

struct ConfigIronsrc {
    bool Vaild = false;
    std::string AppID;
};

struct ConfigMax {
    bool Vaild = false;
    std::string SdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
};

struct SdkConfig {
    ConfigBasic basic;
    ConfigAdjust adjust;
    ConfigIronsrc ironsrc;
    ConfigMax max;
};

// The sections in `text`; false, with the problem logged naming `where` and
// the key (never a value: they are identifiers), when the text is no usable
// JSON object or a value has the wrong type. `out` is left as it was then.
bool ReadSdkConfig(std::string_view text, const std::string& where, SdkConfig& out);

}  // namespace reef
