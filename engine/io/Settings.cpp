#include "engine/io/Settings.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {

bool Settings::LoadFile(const std::filesystem::path& file) {
    auto text = ReadFile(file);
    if (!text) {
        log::Error("settings file {} cannot be read; defaults stay", file.string());
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& ex) {
        log::Error("settings file {} is not valid JSON at byte {}; defaults stay", file.string(), ex.byte);
        return false;
    }
    if (!doc.is_object()) {
        log::Error("settings file {} must hold a JSON object; defaults stay", file.string());
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        values_[it.key()] = it.value();
    }
    return true;
}

bool Settings::ApplyOverride(std::string_view assignment) {
    size_t eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        log::Error("setting \"{}\" must look like key=value", assignment);
        return false;
    }
    std::string key(assignment.substr(0, eq));
    std::string text(assignment.substr(eq + 1));
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    values_[key] = value.is_discarded() ? nlohmann::json(text) : value;
    return true;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (!it->is_string()) {
        log::Warning("setting \"{}\" should be text, found {}; using \"{}\"", key, it->dump(), fallback);
        return fallback;
    }
    return it->get<std::string>();
}

int Settings::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (!it->is_number_integer()) {
        log::Warning("setting \"{}\" should be an integer, found {}; using {}", key, it->dump(), fallback);
        return fallback;
    }
    return it->get<int>();
}

double Settings::GetDouble(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (!it->is_number()) {
        log::Warning("setting \"{}\" should be a number, found {}; using {}", key, it->dump(), fallback);
        return fallback;
    }
    return it->get<double>();
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (!it->is_boolean()) {
        log::Warning("setting \"{}\" should be true or false, found {}; using {}", key, it->dump(), fallback);
        return fallback;
    }
    return it->get<bool>();
}

}  // namespace engine
