#pragma once
// The description of a creature body's material: a shader name and named
// texture and number properties. Renderers share one by pointer; the renderer
// turns it into its own material when creatures get their look.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace reef {

struct CreatureMaterial {
    std::string name;
    std::string shader;
    // Property name ("_Albedo") -> texture resource path; empty when no texture was found.
    std::map<std::string, std::string, std::less<>> textures;
    std::map<std::string, float, std::less<>> floats;

    std::string GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::string resourcePath);
    float GetFloat(std::string_view property, float fallback = 0) const;
    void SetFloat(std::string_view property, float value);

    // {"name", "shader", "textures": {prop: path}, "floats": {prop: number}}; entries of
    // the wrong shape are logged with `where` and skipped.
    static std::shared_ptr<CreatureMaterial> FromJson(const nlohmann::json& document, std::string_view where);
};

}  // namespace reef
