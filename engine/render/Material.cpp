/*
 * Converts shader kinds to and from their names, and reads a material's properties from three
 * separate maps, so one name may hold a colour, a float and a texture at once. Lookups of a
 * missing name fall back to a default and add nothing.
 */
#include "engine/render/Material.h"

namespace engine {

std::optional<ShaderKind> ParseShaderKind(std::string_view name) {
    if (name == "Lit")
        return ShaderKind::Lit;
    if (name == "Unlit")
        return ShaderKind::Unlit;
    if (name == "Additive")
        return ShaderKind::Additive;
    if (name == "NightVision")
        return ShaderKind::NightVision;
    return std::nullopt;
}

const char* ShaderKindName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit:
            return "Lit";
        case ShaderKind::Unlit:
            return "Unlit";
        case ShaderKind::Additive:
            return "Additive";
        case ShaderKind::NightVision:
            return "NightVision";
    }
    // Reached only by a value outside the enum.
    return "Lit";
}

glm::vec4 Material::GetColor(std::string_view name, glm::vec4 fallback) const {
    auto it = colors_.find(name);
    return it != colors_.end() ? it->second : fallback;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : fallback;
}

void Material::SetTexture(std::string_view name, std::string path) {
    // Erasing, rather than storing an empty path, keeps HasProperty from counting a cleared
    // texture.
    if (path.empty()) {
        textures_.erase(std::string(name));
    } else {
        textures_[std::string(name)] = std::move(path);
    }
}

const std::string& Material::GetTexture(std::string_view name) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second : none;
}

bool Material::HasProperty(std::string_view name) const {
    return colors_.count(name) != 0 || floats_.count(name) != 0 || textures_.count(name) != 0;
}

}  // namespace engine
