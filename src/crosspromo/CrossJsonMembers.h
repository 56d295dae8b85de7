#pragma once
// The two halves of a record's one list of members: a writer that puts them
// into a JSON object in visiting order, and a reader that takes each one it
// finds and logs (with where it was) any of the wrong kind, leaving that
// member at its default.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace reef {

struct CrossJsonWriter {
    nlohmann::ordered_json& out;
    template <typename T>
    void operator()(const char* key, const T& value) {
        out[key] = value;
    }
};

struct CrossJsonReader {
    const nlohmann::json& in;
    const std::string& where;

    void operator()(const char* key, std::string& value) {
        if (const auto* v = Find(key)) {
            if (v->is_string()) {
                value = v->get<std::string>();
            } else {
                Refuse(key, *v, "text");
            }
        }
    }
    void operator()(const char* key, int& value) {
        if (const auto* v = Find(key)) {
            if (v->is_number_integer() && v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX) {
                value = v->get<int>();
            } else {
                Refuse(key, *v, "a whole number");
            }
        }
    }
    void operator()(const char* key, bool& value) {
        if (const auto* v = Find(key)) {
            if (v->is_boolean()) {
                value = v->get<bool>();
            } else {
                Refuse(key, *v, "true or false");
            }
        }
    }

private:
    const nlohmann::json* Find(const char* key) const {
        auto it = in.find(key);
        return it == in.end() || it->is_null() ? nullptr : &*it;
    }
    void Refuse(const char* key, const nlohmann::json& v, const char* expected) const {
        engine::log::Warning("{}: member \"{}\" should be {} but is {}; left at its default", where, key,
                             expected, v.type_name());
    }
};

}  // namespace reef
