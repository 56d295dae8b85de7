#include "src/save/GameDefines.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"

namespace reef {

std::string GameDefines::SAVEDATA_DIRECTORY() {
    // Read each time rather than once: a test (or a tool) may run several
    // worlds with different data folders in one process.
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        engine::log::Error("the save folder was asked for with no world running; there is no data folder");
        return {};
    }
    const auto& data = world->Service<engine::Environment>().paths.persistentData;
    if (data.empty()) {
        engine::log::Error("the environment has no persistent-data folder; the save has nowhere to live");
        return {};
    }
    return data.string() + "/Data";
}

std::string GameDefines::SAVEDATA_FILENAME() {
    std::string directory = SAVEDATA_DIRECTORY();
    return directory.empty() ? std::string{} : directory + "/Save";
}

}  // namespace reef
