#pragma once
// The game's attribution event names and the tokens the attribution SDK
// expects for them, taken from the SDK configuration on first use.

#include <array>
#include <map>
#include <string>

namespace reef {

class AttributionEventID {
public:
    static constexpr std::array<const char*, 13> kEventNames = {
        "ad",           "ad_cache_end", "ad_cache_start", "deeplink",       "guide_step",    "item_change",
        "money_change", "open",         "payment",        "quest_complete", "set_player_id", "stage_end",
        "stage_start",
    };

    // The table, built from ConfigManager's attribution events on first use.
    static const std::map<std::string, std::string>& Table();
    // Builds a table from a configuration's events: each known name present
    // is copied; a missing one is logged (by name only) and has no token.
    static std::map<std::string, std::string> Build(const std::map<std::string, std::string>& events);
    // Forgets the table so the next use reads the configuration again.
    static void Reset();
};

}  // namespace reef
