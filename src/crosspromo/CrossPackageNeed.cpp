#include "src/crosspromo/CrossPackageNeed.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace reef {

namespace {

void ReadText(const nlohmann::json& object, const char* key, std::string& out, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return;
    }
    if (!it->is_string()) {
        engine::log::Warning("{}: member \"{}\" should be text but is {}; left empty", where, key,
                             it->type_name());
        return;
    }
    out = it->get<std::string>();
}

}  // namespace

nlohmann::ordered_json CrossPackageNeed::ToJson() const {
    nlohmann::ordered_json j;
    j["package_name"] = package_name;
    j["platform"] = platform;
    j["status"] = status;
    j["game_name"] = game_name;
    j["desc"] = desc;
    j["game_download_url"] = game_download_url;
    j["gif_download_url"] = gif_download_url;
    j["download_url"] = download_url;
    j["adjust_name"] = adjust_name;
    return j;
}

CrossPackageNeed CrossPackageNeed::FromJson(const nlohmann::json& value, const std::string& where) {
    CrossPackageNeed need;
    if (!value.is_object()) {
        engine::log::Warning("{}: a game entry should be an object but is {}; it is kept empty and skipped",
                             where, value.type_name());
        return need;
    }
    ReadText(value, "package_name", need.package_name, where);
    ReadText(value, "platform", need.platform, where);
    if (auto it = value.find("status"); it != value.end() && !it->is_null()) {
        if (it->is_number_integer() && it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX) {
            need.status = it->get<int>();
        } else {
            engine::log::Warning("{}: member \"status\" should be a whole number but is {}; left at 0", where,
                                 it->dump());
        }
    }
    ReadText(value, "game_name", need.game_name, where);
    ReadText(value, "desc", need.desc, where);
    ReadText(value, "game_download_url", need.game_download_url, where);
    ReadText(value, "gif_download_url", need.gif_download_url, where);
    ReadText(value, "download_url", need.download_url, where);
    ReadText(value, "adjust_name", need.adjust_name, where);
    return need;
}

std::vector<CrossPackageNeed> PromotedGames(std::vector<CrossPackageNeed> listed,
                                            const std::string& ownPackage) {
    auto own = std::find_if(listed.begin(), listed.end(),
                            [&](const CrossPackageNeed& need) { return need.package_name == ownPackage; });
    if (own != listed.end()) {
        listed.erase(own);
    }
    return listed;
}

}  // namespace reef
