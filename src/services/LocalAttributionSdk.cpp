/*
 * Turns each tracked event into one JSON record and appends it through file_, with the sent flag
 * telling the two overloads apart.
 */
#include "src/services/LocalAttributionSdk.h"

#include "engine/core/Log.h"

namespace reef {

void LocalAttributionSdk::TrackEvent(const std::string& token) {
    nlohmann::ordered_json record;
    record["sdk"] = "attribution";
    record["token"] = token;
    record["sent"] = true;
    file_.Append(record);
    // Tokens are deployment data: the log names none.
    engine::log::Info("attribution: event tracked");
}

void LocalAttributionSdk::TrackEvent(const std::string& token, const AttributionParams& params) {
    nlohmann::ordered_json record;
    record["sdk"] = "attribution";
    record["token"] = token;
    auto list = nlohmann::ordered_json::array();
    for (const auto& [key, value] : params) {
        // A pair of strings becomes a two-item array, so level and 3 are stored as ["level","3"];
        // repeated keys survive, which they would not as members of one object.
        list.push_back({key, value});
    }
    record["params"] = std::move(list);
    record["sent"] = false;
    file_.Append(record);
    engine::log::Info("attribution: event with {} parameters kept on the device", params.size());
}

}  // namespace reef
