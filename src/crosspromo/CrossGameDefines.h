#pragma once
// Where the cross-promotion module keeps its files, under the running world's
// persistent-data folder.

#include <filesystem>
#include <string>

namespace reef {

struct CrossGameDefines {
    // The persistent-data folder followed by "/CrossData"; empty (logged) with no world running.
    static std::string SAVEDATA_DIRECTORY();
    // SAVEDATA_DIRECTORY followed by "/CrossSave".
    static std::string SAVEDATA_FILENAME();

    // The cache folders of the two archive kinds, "Video" and "Gif".
    static constexpr const char* VIDEO_FOLDER = "Video";
    static constexpr const char* GIF_FOLDER = "Gif";

    // `savepath` + "/Video/" or "/Gif/" + the game's cache name; empty when
    // the game's name cannot name a folder (see SafeCacheName).
    static std::filesystem::path CacheFolder(const std::filesystem::path& savepath, bool video,
                                             const std::string& gameName);
};

}  // namespace reef
