/*
 * Converts a promoted game to and from JSON and removes the app's own entry from a list. Both
 * directions go through ForEachMember, so a member added there is read and written alike.
 */
#include "src/crosspromo/CrossPackageNeed.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/crosspromo/CrossJsonMembers.h"

namespace reef {

nlohmann::ordered_json CrossPackageNeed::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    ForEachMember(*this, CrossJsonWriter{j});
    return j;
}

CrossPackageNeed CrossPackageNeed::FromJson(const nlohmann::json& value, const std::string& where) {
    CrossPackageNeed need;
    if (!value.is_object()) {
        engine::log::Warning("{}: a game entry should be an object but is {}; it is kept empty and skipped",
                             where, value.type_name());
        return need;
    }
    ForEachMember(need, CrossJsonReader{value, where});
    return need;
}

// Works on its own copy of the list. With the app second of three, the third game moves from index
// 2 to 1; without a match the list comes back unchanged.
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
