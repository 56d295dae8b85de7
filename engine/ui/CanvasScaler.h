#pragma once
// How a canvas grows with the screen: a constant factor, or scaled from a
// reference resolution matching the width, the height or a blend of both.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // for ConstantPixelSize
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    // 0 matches the width, 1 the height; in between blends them logarithmically.
    float matchWidthOrHeight = 0.0f;

    float ScaleFor(glm::vec2 screenPixels) const;

    static void Reflect(TypeBuilder<CanvasScaler>& type);
};

template <>
struct EnumNames<CanvasScaler::ScaleMode> {
    static constexpr std::array<std::pair<const char*, CanvasScaler::ScaleMode>, 2> names{{
        {"constantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
        {"scaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
    }};
};
REEF_UI_NAMED_ENUM_IO(CanvasScaler::ScaleMode);

}  // namespace engine
