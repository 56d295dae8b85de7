#pragma once
// The cross-promotion module's own small record: the games the server
// listed and how far their downloads and unpacking have come. One per
// process, read from "/CrossData/CrossSave" on first use. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/crosspromo/CrossPackageNeed.h"

namespace reef {

class CrossSaveData {
public:
    // Members in the order the file holds them.
    std::optional<std::vector<CrossPackageNeed>> packageNeeds;  // null until a list arrived
    int DownLoadVideo = 0;                                      // video archives fully downloaded
    int DownLoadGif = 0;                                        // frame archives fully downloaded
    int ZipVideoUnpackNum = 0;                                  // video archives unpacked
    int ZipGifUnpackNum = 0;                                    // frame archives unpacked
    bool NeedOpenOtherGame = false;
    bool ad_cache_start = false;  // the list was fetched once
    bool ad_cache_end = false;    // every video archive was downloaded once

    // The record, read from the file on first use. A missing or empty file
    // gives a new record; one that cannot be read or parsed is moved aside
    // ("CrossSave.bad-<time>", logged) and a new record takes its place.
    static CrossSaveData& Instance();
    // The record if it has been read, else null.
    static CrossSaveData* Loaded();
    static CrossSaveData GetDefaultSaveData();
    // Forgets the record (a test's fresh start); the file stays.
    static void ResetInstance();

    // The members after the list, in file order, for reading and writing alike.
    template <typename Self, typename Visitor>
    static void ForEachCounter(Self& record, Visitor&& visit) {
        visit("DownLoadVideo", record.DownLoadVideo);
        visit("DownLoadGif", record.DownLoadGif);
        visit("ZipVideoUnpackNum", record.ZipVideoUnpackNum);
        visit("ZipGifUnpackNum", record.ZipGifUnpackNum);
        visit("NeedOpenOtherGame", record.NeedOpenOtherGame);
        visit("ad_cache_start", record.ad_cache_start);
        visit("ad_cache_end", record.ad_cache_end);
    }

    nlohmann::ordered_json ToJson() const;
    // Takes what it can from `value` and logs the rest with `where`.
    static CrossSaveData FromJson(const nlohmann::json& value, const std::string& where);
};

}  // namespace reef
