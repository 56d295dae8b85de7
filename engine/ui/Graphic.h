#pragma once
// Base of everything that draws into the interface (image, raw image, text):
// a colour, whether it takes touches, and the quads it contributes.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class RectTransform;
class UiSystem;

// What a graphic may use while it makes its quads.
struct UiDrawContext {
    UiSystem& ui;
    // Screen pixels per canvas unit, so text can be rasterised at its drawn size.
    float pixelScale = 1.0f;
};

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Multiplies `color` while drawing; a selectable's tint transition drives it.
    glm::vec4 tint() const { return tint_; }
    void SetTint(glm::vec4 t) { tint_ = t; }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Appends this graphic's quads with corners in its rect's local space; the
    // interface system moves them to the screen and applies alpha and clipping.
    virtual void Populate(UiDrawContext& ctx, std::vector<UiQuad>& out) = 0;
    // Whether a screen point touches this graphic (inside its rect by default).
    virtual bool HitTest(glm::vec2 screenPoint) const;

    // Called first by every graphic's own Reflect.
    template <typename T>
    static void ReflectGraphic(TypeBuilder<T>& type) {
        type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

protected:
    // A quad over a local rectangle with the given uv rectangle (u0, v0, u1, v1; v0 at the bottom).
    static UiQuad MakeQuad(glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, glm::vec4 color, const UiImage* image);

private:
    glm::vec4 tint_{1.0f};
};

}  // namespace engine
