#pragma once
// How a mesh is shaded: a shader kind and named properties (colours, floats,
// texture paths). Renderers own one material each; code changes it through
// the same property names the shaders read ("_Color", "_MainTex", "_Emission").

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

enum class ShaderKind {
    Lit,          // directional + ambient light, caustics from above, per-pixel fog
    Unlit,        // colour x texture, fogged
    Additive,     // adds to what is behind it, no depth writes (glows, bubbles, muzzle flashes)
    NightVision,  // creatures seen through night vision: bright green rim, no fog
};

// "Lit", "Unlit", "Additive", "NightVision"; nothing for another name.
std::optional<ShaderKind> ParseShaderKind(std::string_view name);
const char* ShaderKindName(ShaderKind kind);

class Material {
public:
    ShaderKind shader = ShaderKind::Lit;

    void SetColor(std::string_view name, glm::vec4 value) { colors_[std::string(name)] = value; }
    // `fallback` when the material has no such colour.
    glm::vec4 GetColor(std::string_view name, glm::vec4 fallback = glm::vec4(1.0f)) const;
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    // A texture by resource path ("Textures/sand"); empty clears it.
    void SetTexture(std::string_view name, std::string path);
    const std::string& GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // The main colour and texture, which every shader reads.
    glm::vec4 color() const { return GetColor("_Color"); }
    void SetMainColor(glm::vec4 c) { SetColor("_Color", c); }
    const std::string& mainTexture() const { return GetTexture("_MainTex"); }

private:
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> textures_;
};

}  // namespace engine
