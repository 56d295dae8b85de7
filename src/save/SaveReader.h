#pragma once
// Reads a parsed save document into a record, treating every value as outside
// input: wrong types keep the record's value, numbers are clamped to what
// they mean, ids that name nothing that can exist are left out, and lists are
// bounded. Whatever had to change marks the read lossy, so the caller keeps
// the file as it was.

#include <string>

#include <nlohmann/json.hpp>

#include "src/save/SaveData.h"

namespace reef {

class SaveReader {
public:
    // No list in a save comes near this; more items are left out.
    static constexpr size_t kMaxListItems = 10000;

    // `where` names the source in log lines (the file path).
    SaveReader(const nlohmann::json& doc, const std::string& where) : doc_(doc), where_(where) {}

    // Reads every stored member found in the document into `record`, then
    // mends what the members say together (parallel lists, stock slots).
    void ReadInto(SaveData& record);
    bool lossy() const { return lossy_; }

    // The visitor SaveData::ForEachStored calls.
    template <typename T>
    void operator()(const char* name, T& member) {
        auto it = doc_.find(name);
        if (it != doc_.end()) {
            Read(name, *it, member);
        }
    }

private:
    using Json = nlohmann::json;

    void Bad(const char* name, const Json& value, const char* expected, const char* action);
    void Read(const char* name, const Json& v, std::string& out);
    void Read(const char* name, const Json& v, int& out);
    void Read(const char* name, const Json& v, bool& out);
    void Read(const char* name, const Json& v, double& out);
    void Read(const char* name, const Json& v, engine::DateTime& out);
    void Read(const char* name, const Json& v, PList<int>& out);
    void Read(const char* name, const Json& v, std::vector<int>& out);
    void Read(const char* name, const Json& v, std::vector<bool>& out);
    void Read(const char* name, const Json& v, std::map<int, int>& out);
    void Read(const char* name, const Json& v, std::vector<SaveFishData>& out);
    void Read(const char* name, const Json& v, OnlineTimeLogdata& out);

    // An array's first items, at most kMaxListItems; null when `v` is no array.
    const Json* ListOf(const char* name, const Json& v, const char* expected);
    // One integer of `name` (a member, or "member.field"), clamped to its range.
    bool IntIn(const std::string& name, const Json& v, int& out);
    void MendParallelLists(SaveData& record);

    const Json& doc_;
    const std::string& where_;
    bool lossy_ = false;
};

}  // namespace reef
