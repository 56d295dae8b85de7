/*
 * Filters the configured events down to the names in kEventNames and holds the result in one
 * function-local static shared by Table and Reset. A null pointer there means not built yet, so a
 * table that came out empty still counts as built and its errors are not logged again on every
 * lookup.
 */
#include "src/services/AttributionEventID.h"

#include <memory>

#include "engine/core/Log.h"
#include "src/data/ConfigManager.h"

namespace reef {

namespace {
std::unique_ptr<std::map<std::string, std::string>>& Cached() {
    static std::unique_ptr<std::map<std::string, std::string>> table;
    return table;
}
}  // namespace

std::map<std::string, std::string> AttributionEventID::Build(
    const std::map<std::string, std::string>& events) {
    std::map<std::string, std::string> table;
    // Walking the known names, not the configuration, drops configured events that are not in the
    // list.
    for (const char* name : kEventNames) {
        auto it = events.find(name);
        if (it == events.end()) {
            engine::log::Error("{}: libs.adjust.events has no token for \"{}\"; that event is not tracked",
                               ConfigManager::kFileName, name);
            continue;
        }
        table.emplace(name, it->second);
    }
    return table;
}

const std::map<std::string, std::string>& AttributionEventID::Table() {
    auto& table = Cached();
    if (!table) {
        const auto& config = ConfigManager::getInstance();
        if (!config.adjust.Vaild) {
            engine::log::Error("{}: no attribution section (libs.adjust); no attribution event has a token",
                               ConfigManager::kFileName);
        }
        table = std::make_unique<std::map<std::string, std::string>>(Build(config.adjust.events));
    }
    return *table;
}

// Destroys the map, so a reference from an earlier Table call must not be used after this.
void AttributionEventID::Reset() {
    Cached().reset();
}

}  // namespace reef
