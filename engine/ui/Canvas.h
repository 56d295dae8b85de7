#pragma once
// The root of an interface tree drawn over the 3D view in screen space.
// Canvases draw in order of `sortingOrder` (then of creation); later ones are on top.

#include "engine/core/Component.h"

namespace engine {

template <typename T>
class TypeBuilder;
class RectTransform;

class Canvas : public Component {
public:
    int sortingOrder = 0;

    // The scale from canvas units to screen pixels (from a CanvasScaler, else 1).
    float scaleFactor() const { return scaleFactor_; }
    // Whether this canvas is the top of its tree (a nested canvas draws with its parent).
    bool isRootCanvas() const;
    // Places the root rect over a screen of the given pixel size, drawn `extraScale` times the
    // size its scaler asks for (the player's interface scale).
    void FitScreen(int width, int height, float extraScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Canvas>& type);

private:
    float scaleFactor_ = 1.0f;
    bool warnedNoRect_ = false;
};

}  // namespace engine
