#pragma once
// World-wide look of the water: fog and ambient light. The renderer owns one;
// a scene sets it through a SceneRenderSettings component ("RenderSettings"
// in documents), which applies its values when enabled.

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

enum class FogMode { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

struct RenderSettings {
    bool fog = true;
    FogMode fogMode = FogMode::ExponentialSquared;
    glm::vec4 fogColor{0.04f, 0.22f, 0.3f, 1.0f};      // looking level or down
    glm::vec4 fogColorTop{0.16f, 0.48f, 0.55f, 1.0f};  // looking up at the surface
    float fogDensity = 0.02f;                          // exponential modes
    float fogStart = 10.0f;                            // linear mode, world units
    float fogEnd = 120.0f;
    glm::vec4 ambientLight{0.25f, 0.35f, 0.4f, 1.0f};
    float caustics = 0.35f;       // strength of the light ripples on surfaces facing up
    float surfaceHeight = 20.0f;  // y of the water surface: deeper surfaces get less light
};

class SceneRenderSettings : public Component {
public:
    RenderSettings settings;
    void OnEnable() override;

    static void Reflect(TypeBuilder<SceneRenderSettings>& t);
};

}  // namespace engine
