#pragma once
// Light in the scene: a directional light shines along its object's forward
// (+z); an ambient light adds the same amount everywhere. Intensity scales colour.
// Documents name the kind "lightType" (0 directional, 1 ambient): "type" names the component.

#include "engine/core/ActiveSet.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

enum class LightType { Directional = 0, Ambient = 1 };

// Listed for the renderer while enabled and active (ActiveSet<Light>).
class Light : public ActiveListed<Light> {
public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;

    static void Reflect(TypeBuilder<Light>& t) {
        t.Field("lightType", &Light::type)
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity);
    }
};

}  // namespace engine
