/*
 * Keeps one lazily created configuration for the process and fills its four SDK sections from a
 * JSON file. The first getInstance() call takes the folder from the running world and loads the
 * file; later calls return the same object. A load clears the sections, reads the file within a
 * size limit, parses it into a temporary and only then takes the values over.
 */
#include "src/data/ConfigManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/JsonReader.h"
#include "engine/io/Paths.h"
#include "src/data/SdkConfig.h"

namespace reef {

ConfigManager::ConfigManager(std::filesystem::path streamingAssets)
    : streamingAssets_(std::move(streamingAssets)) {}

std::filesystem::path ConfigManager::CurrentStreamingAssets() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        // The empty path returned here makes load() refuse the file through its streamingAssets_
        // check.
        engine::log::Error("ConfigManager: no world running, so no streaming-assets folder to read {} from",
                           kFileName);
        return {};
    }
    return world->Service<engine::Environment>().paths.streamingAssets;
}

ConfigManager& ConfigManager::getInstance() {
    if (!instance_) {
        instance_ = std::make_unique<ConfigManager>(CurrentStreamingAssets());
        // The result is not checked: after a failed load the instance stays, with its sections
        // cleared, and the file is not tried again until newcon().
        instance_->load(kFileName);
    }
    return *instance_;
}

// Destroys the old object, so references from earlier getInstance() calls must not be used
// afterwards.
void ConfigManager::newcon() {
    instance_.reset();
    getInstance();
}

bool ConfigManager::load(const std::string& fileName) {
    basic = {};
    adjust = {};
    ironsrc = {};
    max = {};

    std::filesystem::path file = engine::JoinInside(streamingAssets_, fileName);
    if (streamingAssets_.empty() || file.empty()) {
        engine::log::Error("ConfigManager: \"{}\" is not a file inside the streaming-assets folder",
                           fileName);
        return false;
    }
    std::string text;
    std::string why;
    if (!engine::ReadFileBounded(file, engine::JsonLimits::Record().maxBytes, text, why)) {
        engine::log::Error("ConfigManager: {}; the SDK sections stay off", why);
        return false;
    }
    // Parsing into a local keeps a half-read file from reaching the members.
    SdkConfig read;
    if (!ReadSdkConfig(text, file.string(), read)) {
        return false;
    }
    basic = std::move(read.basic);
    adjust = std::move(read.adjust);
    ironsrc = std::move(read.ironsrc);
    max = std::move(read.max);
    engine::log::Info("ConfigManager: read {} (adjust {} with {} events, ironsrc {}, max {})", fileName,
                      adjust.Vaild ? "on" : "off", adjust.events.size(), ironsrc.Vaild ? "on" : "off",
                      max.Vaild ? "on" : "off");
    return true;
}

}  // namespace reef
