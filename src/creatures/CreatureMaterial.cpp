/*
 * Holds a material's texture paths and numbers by property name, and fills one from parsed JSON.
 * Loading is tolerant: a part that is absent or of the wrong type keeps its default, and the rest
 * is still read.
 */
#include "src/creatures/CreatureMaterial.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace reef {

std::string CreatureMaterial::GetTexture(std::string_view property) const {
    auto it = textures.find(property);
    // An empty result means the property is not set; one stored as an empty path reads the same.
    return it == textures.end() ? std::string() : it->second;
}

void CreatureMaterial::SetTexture(std::string_view property, std::string resourcePath) {
    textures[std::string(property)] = std::move(resourcePath);
}

float CreatureMaterial::GetFloat(std::string_view property, float fallback) const {
    auto it = floats.find(property);
    // The fallback is for absent properties only, so a stored 0 comes back as 0.
    return it == floats.end() ? fallback : it->second;
}

void CreatureMaterial::SetFloat(std::string_view property, float value) {
    floats[std::string(property)] = value;
}

std::shared_ptr<CreatureMaterial> CreatureMaterial::FromJson(const nlohmann::json& document,
                                                             std::string_view where) {
    auto material = std::make_shared<CreatureMaterial>();
    if (!document.is_object()) {
        // The caller still gets a material object, not null.
        engine::log::Error("material file {} is not an object; using an empty material", where);
        return material;
    }
    // A missing or mistyped name or shader is passed over without a log line, unlike the single
    // entries below.
    if (auto it = document.find("name"); it != document.end() && it->is_string()) {
        material->name = it->get<std::string>();
    }
    if (auto it = document.find("shader"); it != document.end() && it->is_string()) {
        material->shader = it->get<std::string>();
    }
    if (auto it = document.find("textures"); it != document.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            // Judged entry by entry: with one string and one number here, the string is kept and
            // the number logged.
            if (value.is_string()) {
                material->textures[key] = value.get<std::string>();
            } else {
                engine::log::Error("material file {}: texture {} is not a path; skipped", where, key);
            }
        }
    }
    if (auto it = document.find("floats"); it != document.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            // Integers count as numbers, so 1 is stored as 1.0; true and false do not and are
            // skipped.
            if (value.is_number()) {
                material->floats[key] = value.get<float>();
            } else {
                engine::log::Error("material file {}: value {} is not a number; skipped", where, key);
            }
        }
    }
    return material;
}

}  // namespace reef
