#pragma once
// Where the save lives and the resource folders that UI and sound load from.
// The save paths follow the running world's persistent-data folder.

#include <string>

namespace reef {

struct GameDefines {
    // The persistent-data folder followed by "/Data"; empty (logged) with no world running.
    static std::string SAVEDATA_DIRECTORY();
    // SAVEDATA_DIRECTORY followed by "/Save".
    static std::string SAVEDATA_FILENAME();

    static constexpr const char* PREFAB_DIRECTORY_UI = "Prefabs/UI/";
    static constexpr const char* PREFAB_DIRECTORY_SOUND = "Prefabs/Sound/";
    static constexpr const char* AUDIO_DIRECTORY = "Audio/";
};

}  // namespace reef
