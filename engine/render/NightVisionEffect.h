#pragma once
// A full-screen effect on a camera: the night-vision look (green tint, noise,
// scan lines, vignette, white balance). Effects on one camera run in the order
// of their components; disabling the component switches the effect off.

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

struct PostEffectSettings {
    glm::vec4 tint{0.35f, 1.0f, 0.45f, 1.0f};
    float brightness = 1.6f;                   // gain before the tint
    float noise = 0.12f;                       // 0..1 grain amount
    float scanLines = 0.25f;                   // 0..1 darkness of every other line
    float scanLineCount = 360;                 // lines over the screen height
    float vignette = 0.6f;                     // 0..1 darkening of the corners
    glm::vec3 whiteBalance{1.0f, 1.0f, 1.0f};  // per-channel gain applied first
};

class NightVisionEffect : public Component {
public:
    PostEffectSettings settings;

    static void Reflect(TypeBuilder<NightVisionEffect>& t) {
        t.Property<glm::vec4>(
             "tint", [](const NightVisionEffect& e) { return e.settings.tint; },
             [](NightVisionEffect& e, const glm::vec4& v) { e.settings.tint = v; })
            .Property<float>(
                "brightness", [](const NightVisionEffect& e) { return e.settings.brightness; },
                [](NightVisionEffect& e, const float& v) { e.settings.brightness = v; })
            .Property<float>(
                "noise", [](const NightVisionEffect& e) { return e.settings.noise; },
                [](NightVisionEffect& e, const float& v) { e.settings.noise = v; })
            .Property<float>(
                "scanLines", [](const NightVisionEffect& e) { return e.settings.scanLines; },
                [](NightVisionEffect& e, const float& v) { e.settings.scanLines = v; })
            .Property<float>(
                "vignette", [](const NightVisionEffect& e) { return e.settings.vignette; },
                [](NightVisionEffect& e, const float& v) { e.settings.vignette = v; })
            .Property<glm::vec3>(
                "whiteBalance", [](const NightVisionEffect& e) { return e.settings.whiteBalance; },
                [](NightVisionEffect& e, const glm::vec3& v) { e.settings.whiteBalance = v; });
    }
};

}  // namespace engine
