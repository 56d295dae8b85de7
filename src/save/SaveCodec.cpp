#include "src/save/SaveCodec.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace reef {

namespace {

using Json = nlohmann::ordered_json;

// Log lines quote the offending value, cut short so a huge member cannot flood the log.
std::string Quote(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr size_t kMax = 60;
    if (text.size() > kMax) {
        text = text.substr(0, kMax) + "...";
    }
    return text;
}

bool ReadInt(const Json& v, int& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT_MAX)) {
            return false;
        }
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < INT_MIN || i > INT_MAX) {
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (d != std::trunc(d) || d < INT_MIN || d > INT_MAX) {
            return false;
        }
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool ReadBool(const Json& v, bool& out) {
    if (!v.is_boolean()) {
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool ParseIntKey(const std::string& key, int& out) {
    if (key.empty()) {
        return false;
    }
    size_t pos = 0;
    long long value = 0;
    try {
        value = std::stoll(key, &pos, 10);
    } catch (const std::exception&) {
        return false;
    }
    if (pos != key.size() || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Writes the record's text straight into a string: the save runs on every
// focus change, and building a JSON tree first would cost several times more.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) { out_.push_back('{'); }
    void Finish() { out_.push_back('}'); }

    void operator()(const char* name, const std::string& v) {
        Key(name);
        Text(v);
    }
    void operator()(const char* name, int v) {
        Key(name);
        Int(v);
    }
    void operator()(const char* name, bool v) {
        Key(name);
        Bool(v);
    }
    void operator()(const char* name, double v) {
        Key(name);
        // The JSON library's number form, so a value reads back exactly.
        out_ += Json(v).dump();
    }
    void operator()(const char* name, const PList<int>& v) { (*this)(name, v.items()); }
    void operator()(const char* name, const std::vector<int>& v) {
        Key(name);
        List(v, [this](int i) { Int(i); });
    }
    void operator()(const char* name, const std::vector<bool>& v) {
        Key(name);
        List(v, [this](bool b) { Bool(b); });
    }
    void operator()(const char* name, const std::map<int, int>& v) {
        Key(name);
        out_.push_back('{');
        bool first = true;
        for (const auto& [key, value] : v) {
            Separate(first);
            out_.push_back('"');
            Int(key);
            out_ += "\":";
            Int(value);
        }
        out_.push_back('}');
    }
    void operator()(const char* name, const engine::DateTime& v) {
        Key(name);
        Text(v.ToIso8601());
    }
    void operator()(const char* name, const std::vector<SaveFishData>& v) {
        Key(name);
        List(v, [this](const SaveFishData& fish) {
            out_ += "{\"id\":";
            Int(fish.id);
            out_ += ",\"fishid\":";
            Int(fish.fishid);
            out_ += ",\"hunger\":";
            Int(fish.hunger);
            out_ += ",\"isdie\":";
            Bool(fish.isdie);
            out_.push_back('}');
        });
    }
    void operator()(const char* name, const OnlineTimeLogdata& v) {
        Key(name);
        out_ += "{\"OnlineTimeLogSendTime\":";
        Int(v.OnlineTimeLogSendTime);
        out_ += ",\"online_time_log_index\":";
        Int(v.online_time_log_index);
        out_ += ",\"time_log_list\":";
        List(v.time_log_list, [this](const TimeLogPeriod& period) {
            out_.push_back('{');
            bool first = true;
            for (const auto& [key, value] : period) {
                Separate(first);
                Text(key);
                out_.push_back(':');
                Int(value);
            }
            out_.push_back('}');
        });
        out_.push_back('}');
    }

private:
    // Member names are the record's own identifiers and need no escaping.
    void Key(const char* name) {
        if (!firstMember_) {
            out_.push_back(',');
        }
        firstMember_ = false;
        out_.push_back('"');
        out_ += name;
        out_ += "\":";
    }
    void Separate(bool& first) {
        if (!first) {
            out_.push_back(',');
        }
        first = false;
    }
    void Int(int v) {
        char buffer[16];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        out_.append(buffer, end);
    }
    void Bool(bool v) { out_ += v ? "true" : "false"; }
    // Replacing bad UTF-8 (a name typed on some keyboard) beats refusing to save.
    void Text(const std::string& v) { out_ += Json(v).dump(-1, ' ', false, Json::error_handler_t::replace); }
    template <typename Items, typename WriteOne>
    void List(const Items& items, WriteOne writeOne) {
        out_.push_back('[');
        bool first = true;
        for (const auto& item : items) {
            Separate(first);
            writeOne(item);
        }
        out_.push_back(']');
    }

    std::string& out_;
    bool firstMember_ = true;
};

// Reads each member found in the document into the record. A member of the
// wrong shape keeps the record's value (or the part read before the fault)
// and marks the read lossy.
class Reader {
public:
    Reader(const Json& doc, const std::string& where) : doc_(doc), where_(where) {}

    bool lossy() const { return lossy_; }

    template <typename T>
    void operator()(const char* name, T& member) {
        auto it = doc_.find(name);
        if (it == doc_.end()) {
            return;
        }
        Read(name, *it, member);
    }

private:
    void Bad(const char* name, const Json& value, const char* expected, const char* action) {
        engine::log::Error("save file {}: member \"{}\" should be {}, found {}; {}", where_, name, expected,
                           Quote(value), action);
        lossy_ = true;
    }

    void Read(const char* name, const Json& v, std::string& out) {
        if (v.is_null()) {
            out.clear();
        } else if (v.is_string()) {
            out = v.get<std::string>();
        } else {
            Bad(name, v, "text", "kept the default");
        }
    }
    void Read(const char* name, const Json& v, int& out) {
        if (!ReadInt(v, out)) {
            Bad(name, v, "a 32-bit integer", "kept the default");
        }
    }
    void Read(const char* name, const Json& v, bool& out) {
        if (!ReadBool(v, out)) {
            Bad(name, v, "true or false", "kept the default");
        }
    }
    void Read(const char* name, const Json& v, double& out) {
        if (v.is_number()) {
            out = v.get<double>();
        } else {
            Bad(name, v, "a number", "kept the default");
        }
    }
    void Read(const char* name, const Json& v, engine::DateTime& out) {
        engine::DateTime parsed;
        if (v.is_string() && engine::DateTime::FromIso8601(v.get<std::string>(), parsed)) {
            out = parsed;
        } else {
            Bad(name, v, "an ISO 8601 date-time", "kept the default");
        }
    }
    void Read(const char* name, const Json& v, PList<int>& out) { ReadList(name, v, out.items(), ReadInt); }
    void Read(const char* name, const Json& v, std::vector<int>& out) { ReadList(name, v, out, ReadInt); }
    void Read(const char* name, const Json& v, std::vector<bool>& out) { ReadList(name, v, out, ReadBool); }

    // Elements after the first bad one are left out: in a parallel list they
    // would no longer line up with their partners.
    template <typename T, typename ReadOne>
    void ReadList(const char* name, const Json& v, std::vector<T>& out, ReadOne readOne) {
        if (v.is_null()) {
            return;
        }
        if (!v.is_array()) {
            Bad(name, v, "a list", "kept an empty list");
            return;
        }
        out.reserve(out.size() + v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            T value{};
            if (!readOne(v[i], value)) {
                engine::log::Error(
                    "save file {}: member \"{}\" item {} is {}, not a value of the list's type; kept the {} "
                    "items before it",
                    where_, name, i, Quote(v[i]), i);
                lossy_ = true;
                return;
            }
            out.push_back(value);
        }
    }

    void Read(const char* name, const Json& v, std::map<int, int>& out) {
        if (v.is_null()) {
            return;
        }
        if (!v.is_object()) {
            Bad(name, v, "an object of id -> count", "kept an empty map");
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            int key = 0;
            int value = 0;
            if (!ParseIntKey(it.key(), key) || !ReadInt(it.value(), value)) {
                engine::log::Error(
                    "save file {}: member \"{}\" entry \"{}\": {} is not an integer id with an "
                    "integer value; left out",
                    where_, name, it.key(), Quote(it.value()));
                lossy_ = true;
                continue;
            }
            out[key] = value;
        }
    }

    void Read(const char* name, const Json& v, std::vector<SaveFishData>& out) {
        if (v.is_null()) {
            return;
        }
        if (!v.is_array()) {
            Bad(name, v, "a list of fish", "kept an empty list");
            return;
        }
        out.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const Json& e = v[i];
            SaveFishData fish;
            bool ok = e.is_object();
            if (ok) {
                ok = ReadOptional(e, "id", fish.id, ReadInt) &&
                     ReadOptional(e, "fishid", fish.fishid, ReadInt) &&
                     ReadOptional(e, "hunger", fish.hunger, ReadInt) &&
                     ReadOptional(e, "isdie", fish.isdie, ReadBool);
            }
            if (!ok) {
                engine::log::Error(
                    "save file {}: member \"{}\" item {} is {}, not a fish entry (id, fishid, hunger, "
                    "isdie); "
                    "left out",
                    where_, name, i, Quote(e));
                lossy_ = true;
                continue;
            }
            out.push_back(fish);
        }
    }

    void Read(const char* name, const Json& v, OnlineTimeLogdata& out) {
        if (v.is_null()) {
            return;
        }
        if (!v.is_object()) {
            Bad(name, v, "an object", "kept an empty online-time state");
            return;
        }
        if (!ReadOptional(v, "OnlineTimeLogSendTime", out.OnlineTimeLogSendTime, ReadInt) ||
            !ReadOptional(v, "online_time_log_index", out.online_time_log_index, ReadInt)) {
            Bad(name, v, "an object with integer OnlineTimeLogSendTime and online_time_log_index",
                "kept the defaults of the bad fields");
        }
        auto list = v.find("time_log_list");
        if (list == v.end() || list->is_null()) {
            return;
        }
        if (!list->is_array()) {
            Bad("OnlineTimeLog.time_log_list", *list, "a list", "kept an empty list");
            return;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            TimeLogPeriod period;
            bool ok = e.is_object();
            for (auto it = ok ? e.begin() : e.end(); ok && it != e.end(); ++it) {
                int value = 0;
                ok = ReadInt(it.value(), value);
                period[it.key()] = value;
            }
            if (!ok) {
                engine::log::Error(
                    "save file {}: OnlineTimeLog.time_log_list item {} is {}, not a map of text to integer; "
                    "left "
                    "out",
                    where_, i, Quote(e));
                lossy_ = true;
                continue;
            }
            out.time_log_list.push_back(std::move(period));
        }
    }

    template <typename T, typename ReadOne>
    static bool ReadOptional(const Json& object, const char* key, T& out, ReadOne readOne) {
        auto it = object.find(key);
        return it == object.end() || readOne(*it, out);
    }

    const Json& doc_;
    const std::string& where_;
    bool lossy_ = false;
};

// Keeps, in order, the pairs inside the shorter list whose id has not been
// seen before; returns whether anything was dropped.
template <typename V>
bool KeepConsistentPairs(std::vector<int>& ids, std::vector<V>& values, const char* idName,
                         const char* valueName, const std::string& where) {
    const size_t idCount = ids.size();
    const size_t valueCount = values.size();
    const size_t common = std::min(idCount, valueCount);
    std::set<int> seen;
    std::vector<int> keptIds;
    std::vector<V> keptValues;
    keptIds.reserve(common);
    keptValues.reserve(common);
    size_t repeated = 0;
    for (size_t i = 0; i < common; ++i) {
        if (!seen.insert(ids[i]).second) {
            ++repeated;
            continue;
        }
        keptIds.push_back(ids[i]);
        keptValues.push_back(values[i]);
    }
    if (idCount == valueCount && repeated == 0) {
        return false;
    }
    engine::log::Error(
        "save file {}: \"{}\" has {} items and \"{}\" {}, with {} repeated ids; kept the first {} consistent "
        "pairs",
        where, idName, idCount, valueName, valueCount, repeated, keptIds.size());
    ids = std::move(keptIds);
    values = std::move(keptValues);
    return true;
}

}  // namespace

std::string SaveCodec::ToText(const SaveData& record) {
    std::string out;
    out.reserve(4096);
    Writer writer(out);
    SaveData::ForEachStored(record, writer);
    writer.Finish();
    return out;
}

SaveReadResult SaveCodec::FromText(std::string_view text, const std::string& where) {
    SaveReadResult result;
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& ex) {
        result.error = fmt::format("not valid JSON (byte {}: {})", ex.byte, ex.what());
        return result;
    }
    if (!doc.is_object()) {
        result.error = fmt::format("holds a JSON {} where a record object belongs", doc.type_name());
        return result;
    }

    auto record = std::make_unique<SaveData>();
    Reader reader(doc, where);
    SaveData::ForEachStored(*record, reader);
    result.lossy = reader.lossy();

    // Values from the file are outside input: every reader indexes BulletNum by
    // kind and walks the parallel lists together.
    if (record->BulletNum.size() < static_cast<size_t>(kSpecialBulletKinds)) {
        engine::log::Warning("save file {}: \"BulletNum\" has {} stocks; the missing ones start at {}", where,
                             record->BulletNum.size(), kNewRecordBulletStock);
        record->BulletNum.resize(kSpecialBulletKinds, kNewRecordBulletStock);
    }
    result.lossy |=
        KeepConsistentPairs(record->list_LevelStarCount_levelid, record->list_LevelStarCount_count,
                            "list_LevelStarCount_levelid", "list_LevelStarCount_count", where);
    result.lossy |= KeepConsistentPairs(record->list_TrophyGet_levelid, record->list_TrophyGet_bool,
                                        "list_TrophyGet_levelid", "list_TrophyGet_bool", where);
    result.lossy |= KeepConsistentPairs(record->list_trophytime_id, record->list_trophytime_time,
                                        "list_trophytime_id", "list_trophytime_time", where);
    result.record = std::move(record);
    return result;
}

}  // namespace reef
