#pragma once
// One promoted game, as the cross-promotion server lists it and as the
// module's save file keeps it. Member order is the order written to the file.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace reef {

struct CrossPackageNeed {
    std::string package_name;  // the promoted game's store package id
    std::string platform;
    int status = 0;
    std::string game_name;  // display name; also names its cache folders (":" → "-")
    std::string desc;
    std::string game_download_url;
    std::string gif_download_url;  // the frames archive
    std::string download_url;      // the videos archive
    std::string adjust_name;       // the name click reports give

    // Every member but the list's own bookkeeping, in file order, for reading and writing alike.
    template <typename Self, typename Visitor>
    static void ForEachMember(Self& need, Visitor&& visit) {
        visit("package_name", need.package_name);
        visit("platform", need.platform);
        visit("status", need.status);
        visit("game_name", need.game_name);
        visit("desc", need.desc);
        visit("game_download_url", need.game_download_url);
        visit("gif_download_url", need.gif_download_url);
        visit("download_url", need.download_url);
        visit("adjust_name", need.adjust_name);
    }

    nlohmann::ordered_json ToJson() const;
    // Takes the members it finds; a member of the wrong type is logged with
    // `where` and left at its default. A value that is not an object gives an
    // empty entry (logged), so the entries after it keep their positions.
    static CrossPackageNeed FromJson(const nlohmann::json& value, const std::string& where);

    bool operator==(const CrossPackageNeed&) const = default;
};

// The games an app promotes: the listed ones without the first entry that is
// the app itself (its own package id). Positions match what the counters index.
std::vector<CrossPackageNeed> PromotedGames(std::vector<CrossPackageNeed> listed,
                                            const std::string& ownPackage);

}  // namespace reef
