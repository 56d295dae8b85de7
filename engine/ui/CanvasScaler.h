#pragma once
// How a canvas grows with the screen: a constant factor, or scaled from a
// reference resolution matching the width, the height or a blend of both, or
// expanding so the whole reference always fits (the extra screen widens or
// heightens the canvas instead of squeezing its layout).

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // for ConstantPixelSize
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    // 0 matches the width, 1 the height; in between blends them logarithmically.
    float matchWidthOrHeight = 0.0f;
    // Expand: the canvas is at least the reference resolution in both directions.
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // The fewest canvas units each way the layout holds without its parts running into each
    // other: the player's interface scale enlarges the canvas only as far as this room is left
    // (never below the scale above); 0 sets no bound.
    glm::vec2 minimumRoom{0.0f};

    float ScaleFor(glm::vec2 screenPixels) const;
    // ScaleFor with the player's interface scale on top, held to the minimum room.
    float ScaleFor(glm::vec2 screenPixels, float interfaceScale) const;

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

template <>
struct EnumNames<CanvasScaler::ScreenMatchMode> {
    static constexpr std::array<std::pair<const char*, CanvasScaler::ScreenMatchMode>, 2> names{{
        {"matchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
        {"expand", CanvasScaler::ScreenMatchMode::Expand},
    }};
};
REEF_UI_NAMED_ENUM_IO(CanvasScaler::ScreenMatchMode);

}  // namespace engine
