/*
 * Turns a save record into JSON text and back. For writing, ToText lets SaveData::ForEachStored
 * walk the record and call a Writer, whose overload for the member's type appends name and value
 * to one string. The Writer's constructor opens the outer brace and Finish closes it, so Finish
 * has to run once, after the walk. For reading, FromText parses within fixed limits, rejects
 * anything but a JSON object and leaves the members to SaveReader.
 */
#include "src/save/SaveCodec.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/JsonReader.h"
#include "src/save/SaveReader.h"

namespace reef {

namespace {

using Json = nlohmann::ordered_json;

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
    // A NaN or an infinity has no JSON form and comes out as null.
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
    // JSON member names must be strings, so the int keys are quoted: {3: 2} becomes {"3":2}. The
    // map iterates in ascending key order, so equal maps give equal text.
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
        // These keys are data rather than literals, so they go through Text for escaping. They
        // keep the period's insertion order.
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
        // The comma goes before a member, so the last one needs no special case: {"userid":"7" is
        // followed by ,"Money":1000.
        if (!firstMember_) {
            out_.push_back(',');
        }
        firstMember_ = false;
        out_.push_back('"');
        out_ += name;
        out_ += "\":";
    }
    // The caller holds the flag, so a nested container has its own and cannot disturb the commas
    // of the outer one.
    void Separate(bool& first) {
        if (!first) {
            out_.push_back(',');
        }
        first = false;
    }
    void Int(int v) {
        // The longest int, -2147483648, takes 11 characters, so the conversion always fits.
        // to_chars writes no terminator, hence the append up to `end`.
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

    // Borrowed from the caller, so the string must outlive the writer.
    std::string& out_;
    bool firstMember_ = true;
};

}  // namespace

std::string SaveCodec::ToText(const SaveData& record) {
    std::string out;
    out.reserve(4096);
    Writer writer(out);
    // The writer is passed by reference, so the Finish below acts on the same object that wrote
    // the members.
    SaveData::ForEachStored(record, writer);
    writer.Finish();
    return out;
}

SaveReadResult SaveCodec::FromText(std::string_view text, const std::string& where) {
    SaveReadResult result;
    engine::JsonError error;
    // Member order carries no meaning when reading, so the faster unordered form serves.
    std::optional<nlohmann::json> doc =
        engine::ParseJsonBounded<nlohmann::json>(text, "its text", engine::JsonLimits::Record(), error);
    if (!doc) {
        result.error = "cannot be read (" + error.message + ")";
        return result;
    }
    // Valid JSON can still be no record: the text [1] parses, then fails here with "array" in the
    // error.
    if (!doc->is_object()) {
        result.error = fmt::format("holds a JSON {} where a record object belongs", doc->type_name());
        return result;
    }
    auto record = std::make_unique<SaveData>();
    SaveReader reader(*doc, where);
    reader.ReadInto(*record);
    // Taken after ReadInto, so that the flag covers the whole read.
    result.lossy = reader.lossy();
    result.record = std::move(record);
    return result;
}

}  // namespace reef
