#pragma once
// A coloured picture in a rect: a sprite (texture file or generated shape) or
// plain colour, drawn whole, nine-sliced, tiled at the sprite's size, or partly
// filled (bars, timer rings).

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiEnums.h"

namespace engine {

struct Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    // Radial180 and Radial360: 0 bottom, 1 left, 2 top, 3 right.

    std::string sprite;  // sprite name; empty draws plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

    void Populate(UiDrawContext& ctx, std::vector<UiQuad>& out) override;

    static void Reflect(TypeBuilder<Image>& type);

private:
    void PopulateSliced(const Sprite& s, glm::vec2 lo, glm::vec2 hi, glm::vec4 c,
                        std::vector<UiQuad>& out) const;
    void PopulateTiled(const Sprite& s, glm::vec2 lo, glm::vec2 hi, glm::vec4 c,
                       std::vector<UiQuad>& out) const;
    void PopulateFilled(const Sprite* s, glm::vec2 lo, glm::vec2 hi, glm::vec4 c,
                        std::vector<UiQuad>& out) const;
    void PopulateRadial(const Sprite* s, glm::vec2 lo, glm::vec2 hi, glm::vec4 c,
                        std::vector<UiQuad>& out) const;

    float fillAmount_ = 1.0f;
};

template <>
struct EnumNames<Image::Type> {
    static constexpr std::array<std::pair<const char*, Image::Type>, 4> names{{
        {"simple", Image::Type::Simple},
        {"sliced", Image::Type::Sliced},
        {"tiled", Image::Type::Tiled},
        {"filled", Image::Type::Filled},
    }};
};
REEF_UI_NAMED_ENUM_IO(Image::Type);

template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::array<std::pair<const char*, Image::FillMethod>, 5> names{{
        {"horizontal", Image::FillMethod::Horizontal},
        {"vertical", Image::FillMethod::Vertical},
        {"radial90", Image::FillMethod::Radial90},
        {"radial180", Image::FillMethod::Radial180},
        {"radial360", Image::FillMethod::Radial360},
    }};
};
REEF_UI_NAMED_ENUM_IO(Image::FillMethod);

}  // namespace engine
