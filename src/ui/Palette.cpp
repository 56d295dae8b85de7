#include "src/ui/Palette.h"

#include "src/core/AccessOptions.h"

namespace reef::palette {

namespace {

constexpr glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}

// The safe palette's colours (Okabe and Ito's set, which holds for the three common kinds of
// colour blindness).
constexpr glm::vec4 kSkyBlue = Rgb(0x56, 0xB4, 0xE9);
constexpr glm::vec4 kYellow = Rgb(0xF0, 0xE4, 0x42);
constexpr glm::vec4 kOrange = Rgb(0xE6, 0x9F, 0x00);
constexpr glm::vec4 kVermillion = Rgb(0xD5, 0x5E, 0x00);

// Below this share of its hit points a bar drops to the darker colour in the safe palette.
constexpr float kLowHealth = 0.3f;

bool Safe(engine::World& world) {
    return access_options::ColourSafe(world);
}

}  // namespace

glm::vec4 HealthFill(engine::World& world, float ratio) {
    if (!Safe(world)) {
        return {0.2f, 1.0f, 0.0f, 1.0f};
    }
    // Bright yellow reads against any sea; the drop to dark vermillion is a step in brightness too.
    return ratio > kLowHealth ? kYellow : kVermillion;
}

glm::vec4 DangerFrame(engine::World& world) {
    return Safe(world) ? kOrange : Rgb(0xFF, 0x1A, 0x00);
}

glm::vec4 DangerTint(engine::World& world) {
    glm::vec4 tint = DangerFrame(world);
    tint.a = 0x22 / 255.0f;
    return tint;
}

float DangerFrameThickness(engine::World& world) {
    return Safe(world) ? 1.5f : 1.0f;
}

glm::vec4 DangerWord(engine::World& world, int level) {
    if (Safe(world)) {
        return level >= 2 ? kVermillion : level == 1 ? kYellow : kSkyBlue;
    }
    return level >= 2   ? glm::vec4{1.0f, 0.1f, 0.0f, 1.0f}
           : level == 1 ? glm::vec4{1.0f, 0.5f, 0.1f, 1.0f}
                        : glm::vec4{0.0f, 1.0f, 0.0f, 1.0f};
}

glm::vec4 StarMark(engine::World& world, bool reached) {
    if (Safe(world)) {
        // Near white and larger against a plain mid grey, not gold against grey-blue.
        return reached ? Rgb(0xFF, 0xF6, 0xC8) : Rgb(0x7F, 0x8A, 0x94);
    }
    return reached ? Rgb(0xFF, 0xD2, 0x4A) : Rgb(0x5F, 0x7A, 0x8C);
}

float ReachedStarSize(engine::World& world) {
    return Safe(world) ? 1.3f : 1.0f;
}

}  // namespace reef::palette
