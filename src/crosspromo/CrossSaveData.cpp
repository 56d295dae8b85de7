/*
 * Holds the one cross-promotion record of the process and converts it to and from JSON. The first
 * call to Instance loads the save file, or falls back to a default record when there is nothing
 * usable, and later calls share that object through g_instance. Files with unusable content are
 * moved aside on the way. Writing the file is not done here; ToJson just builds the value.
 */
#include "src/crosspromo/CrossSaveData.h"

#include <filesystem>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/crosspromo/CrossGameDefines.h"
#include "src/crosspromo/CrossIOHelper.h"
#include "src/crosspromo/CrossJsonMembers.h"
#include "src/save/SaveFile.h"

namespace reef {

namespace {

std::unique_ptr<CrossSaveData> g_instance;

// Takes the running world's clock when there is one, and the system clock when the record is
// loaded without a world.
engine::DateTime Now() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? world->clock().Now() : engine::SystemClock().Now();
}

// Keeps an unusable file under another name, so the new record never replaces what was there.
void SetAside(const std::string& file, const std::string& reason) {
    std::filesystem::path movedTo;
    std::string error;
    if (SaveFile::MoveAside(file, Now(), movedTo, error)) {
        engine::log::Error("cross-promotion save {} {}; kept as {} and a new record is used", file, reason,
                           movedTo.string());
    } else {
        engine::log::Error(
            "cross-promotion save {} {}, and it could not be moved aside ({}); a new record "
            "is used",
            file, reason, error);
    }
}

// Returns null whenever a default record should be used.
std::unique_ptr<CrossSaveData> LoadFromFile() {
    const std::string file = CrossGameDefines::SAVEDATA_FILENAME();
    if (file.empty()) {
        return nullptr;
    }
    nlohmann::json value;
    std::string error;
    switch (CrossIOHelper::GetData(file, value, error)) {
        case CrossIOHelper::ReadResult::Read:
            break;
        // A missing or empty file holds nothing worth keeping, so it is not set aside or logged
        // here.
        case CrossIOHelper::ReadResult::Missing:
        case CrossIOHelper::ReadResult::Empty:
            return nullptr;
        case CrossIOHelper::ReadResult::Unreadable:
            SetAside(file, "cannot be read (" + error + ")");
            return nullptr;
        case CrossIOHelper::ReadResult::Malformed:
            SetAside(file, "is not JSON (" + error + ")");
            return nullptr;
    }
    // Valid JSON can still be a list or a number, which FromJson could not search for members.
    if (!value.is_object()) {
        SetAside(file, std::string("holds ") + value.type_name() + " instead of an object");
        return nullptr;
    }
    return std::make_unique<CrossSaveData>(CrossSaveData::FromJson(value, file));
}

}  // namespace

// The reference lasts until ResetInstance; do not keep it across that call.
CrossSaveData& CrossSaveData::Instance() {
    if (!g_instance) {
        g_instance = LoadFromFile();
        if (!g_instance) {
            g_instance = std::make_unique<CrossSaveData>(GetDefaultSaveData());
        }
    }
    return *g_instance;
}

// Unlike Instance this never reads the file, and it gives null when no record has been loaded.
CrossSaveData* CrossSaveData::Loaded() {
    return g_instance.get();
}

CrossSaveData CrossSaveData::GetDefaultSaveData() {
    return CrossSaveData{};
}

// Drops the record without saving it; the next Instance call reads the file again.
void CrossSaveData::ResetInstance() {
    g_instance.reset();
}

nlohmann::ordered_json CrossSaveData::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // An unset list is written as null and an empty one as [], and FromJson keeps the two apart.
    if (packageNeeds) {
        j["packageNeeds"] = nlohmann::ordered_json::array();
        for (const auto& need : *packageNeeds) {
            j["packageNeeds"].push_back(need.ToJson());
        }
    } else {
        j["packageNeeds"] = nullptr;
    }
    ForEachCounter(*this, CrossJsonWriter{j});
    return j;
}

// Starts from the defaults and takes over what fits, so one bad member does not cost the rest of
// the record.
CrossSaveData CrossSaveData::FromJson(const nlohmann::json& value, const std::string& where) {
    CrossSaveData record;
    if (auto it = value.find("packageNeeds"); it != value.end() && !it->is_null()) {
        if (it->is_array()) {
            record.packageNeeds.emplace();
            for (size_t i = 0; i < it->size(); ++i) {
                // An entry that is not an object still adds an empty game. Dropping it would shift
                // later games away from the positions the counters refer to.
                record.packageNeeds->push_back(
                    CrossPackageNeed::FromJson((*it)[i], where + " packageNeeds[" + std::to_string(i) + "]"));
            }
        } else {
            engine::log::Warning(
                "{}: member \"packageNeeds\" should be a list but is {}; the list is fetched anew", where,
                it->type_name());
        }
    }
    ForEachCounter(record, CrossJsonReader{value, where});
    // A count below zero means nothing; the sequence starts that kind again.
    for (int* count :
         {&record.DownLoadVideo, &record.DownLoadGif, &record.ZipVideoUnpackNum, &record.ZipGifUnpackNum}) {
        if (*count < 0) {
            engine::log::Warning("{}: a count of {} is taken as 0", where, *count);
            *count = 0;
        }
    }
    return record;
}

}  // namespace reef
