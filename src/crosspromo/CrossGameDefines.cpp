/*
 * Builds the module's paths from the running world's persistent-data folder or from a folder the
 * caller passes in. Each function answers with an empty path when a part is missing, so callers
 * must check for that before touching the disk.
 */
#include "src/crosspromo/CrossGameDefines.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "src/crosspromo/CrossCacheName.h"

namespace reef {

std::string CrossGameDefines::SAVEDATA_DIRECTORY() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        engine::log::Error("the cross-promotion folder was asked for with no world running");
        return {};
    }
    const auto& data = world->Service<engine::Environment>().paths.persistentData;
    if (data.empty()) {
        engine::log::Error(
            "the environment has no persistent-data folder; cross-promotion has nowhere to live");
        return {};
    }
    return data.string() + "/CrossData";
}

// The empty result is passed on, since appending to it would give "/CrossSave" at the root of the
// file system.
std::string CrossGameDefines::SAVEDATA_FILENAME() {
    std::string directory = SAVEDATA_DIRECTORY();
    return directory.empty() ? std::string{} : directory + "/CrossSave";
}

std::filesystem::path CrossGameDefines::CacheFolder(const std::filesystem::path& savepath, bool video,
                                                    const std::string& gameName) {
    const auto name = SafeCacheName(gameName);
    if (!name || savepath.empty()) {
        return {};
    }
    return savepath / (video ? VIDEO_FOLDER : GIF_FOLDER) / *name;
}

}  // namespace reef
