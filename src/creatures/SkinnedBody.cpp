#include "src/creatures/SkinnedBody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace reef {

namespace {

// The body shaders of the creature materials, by the renderer's kinds: the night-vision
// look is its own; every other body shader ("toutie", the creatures' own) is lit.
engine::ShaderKind KindOf(const CreatureMaterial& material) {
    if (material.shader == "nightvision") {
        return engine::ShaderKind::NightVision;
    }
    return engine::ParseShaderKind(material.shader).value_or(engine::ShaderKind::Lit);
}

}  // namespace

void SkinnedBody::SetMaterial(std::shared_ptr<CreatureMaterial> material) {
    sharedMaterial = std::move(material);
    ApplyToRenderer();
}

void SkinnedBody::ApplyToRenderer() {
    const CreatureMaterial* m = sharedMaterial.get();
    auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    if (m == nullptr || renderer == nullptr) {
        return;
    }
    engine::Material& look = renderer->material();
    look.shader = KindOf(*m);
    // Our body material names its texture "_Albedo"; "_MainTex" is what other shaders call it.
    std::string albedo = m->GetTexture("_Albedo");
    if (albedo.empty()) {
        albedo = m->GetTexture("_MainTex");
    }
    look.SetTexture("_MainTex", albedo);
    // The texture's brightness lifts the whole body (1 leaves it as painted).
    const float brightness = std::clamp(m->GetFloat("_tietuliangdu", 1.0f), 0.25f, 2.0f);
    look.SetMainColor(glm::vec4(glm::vec3(brightness), 1.0f));
}

}  // namespace reef
