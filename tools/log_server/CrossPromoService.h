#pragma once
// The cross-promotion side of the development server: the game list, click
// reports and the archives themselves, answered the way the real server
// does (HEAD gives the size, ranged GETs continue a download). The tests
// serve their own games through it; the server loads the generated media.
//
//   GET  /adjust/cache_cross_video?ifa=…&app_name=…&os=android   {"code":0,"data":[…]}
//   GET  /adjust/onelink_click?ifa=…&app_name=…&media_source=…&os=android&campaign=…
//   HEAD, GET /cross/files/<archive>

#include <httplib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

class CrossPromoService {
public:
    struct Click {
        std::string ifa, app_name, media_source, os, campaign;
    };

    // Reads games.json and the archives it names; false with `error` when something is missing.
    bool LoadMedia(const std::filesystem::path& folder, std::string& error);
    // A game as the list gives it (its archive addresses are added when listed),
    // with the archives served for it.
    void AddGame(nlohmann::ordered_json entry, const std::string& videoArchive, std::string videoBytes,
                 const std::string& gifArchive, std::string gifBytes);
    // Serves `bytes` under /cross/files/<name>.
    void SetArchive(const std::string& name, std::string bytes);

    void Install(httplib::Server& server);

    // Seconds to spread each archive answer over (0: as fast as it goes), so
    // a person can watch the download indicator or stop the game half-way.
    void SetArchiveSeconds(double seconds);

    std::vector<Click> clicks() const;
    int listRequests() const;
    // GETs of an archive (HEADs not counted).
    int archiveGets(const std::string& name) const;
    // The Range header of every GET of an archive, in order ("" when none).
    std::vector<std::string> archiveRanges(const std::string& name) const;

private:
    nlohmann::ordered_json List(const std::string& base) const;

    struct Game {
        nlohmann::ordered_json entry;
        std::string video, gif;
    };
    mutable std::mutex mutex_;
    std::vector<Game> games_;
    std::map<std::string, std::shared_ptr<const std::string>> archives_;
    std::map<std::string, std::vector<std::string>> gets_;
    std::vector<Click> clicks_;
    int lists_ = 0;
    double archiveSeconds_ = 0;
};

}  // namespace devserver
