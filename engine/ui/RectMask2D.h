#pragma once
// Clips everything below it to its own rectangle (drawing and touches). Mask
// does the same for the game's masks; only rectangular clipping is offered.

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class RectMask2D : public Component {
public:
    static void Reflect(TypeBuilder<RectMask2D>&) {}
};

class Mask : public RectMask2D {
public:
    // Whether the masking graphic itself is drawn.
    bool showMaskGraphic = true;
    static void Reflect(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }
};

}  // namespace engine
