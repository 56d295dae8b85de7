#pragma once
// A label: UTF-8 text in the interface font, with size, colour, alignment,
// line spacing, wrapping, optional best fit and <color=#RRGGBB> tags.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Shrinks (or grows) the size within [minSize, maxSize] to the largest that fits the rect.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }

    // Width of the text on one line (wrapping lines only at line feeds), and
    // height of the text wrapped to the rect's width; in canvas units.
    float preferredWidth();
    float preferredHeight();
    // The font size drawn last (differs from fontSize with best fit).
    int shownFontSize() const { return shownSize_; }

    // The layout as drawn into the current rect (tests and the input field read it).
    TextLayoutResult Layout(float pixelScale = 1.0f);

    void Populate(UiDrawContext& ctx, std::vector<UiQuad>& out) override;

    static void Reflect(TypeBuilder<Text>& type);

private:
    TextSettings Settings(int size, float pixelScale) const;

    std::string text_;
    int shownSize_ = 14;
};

template <>
struct EnumNames<Text::HorizontalWrapMode> {
    static constexpr std::array<std::pair<const char*, Text::HorizontalWrapMode>, 2> names{{
        {"wrap", Text::HorizontalWrapMode::Wrap},
        {"overflow", Text::HorizontalWrapMode::Overflow},
    }};
};
REEF_UI_NAMED_ENUM_IO(Text::HorizontalWrapMode);
template <>
struct EnumNames<Text::VerticalWrapMode> {
    static constexpr std::array<std::pair<const char*, Text::VerticalWrapMode>, 2> names{{
        {"truncate", Text::VerticalWrapMode::Truncate},
        {"overflow", Text::VerticalWrapMode::Overflow},
    }};
};
REEF_UI_NAMED_ENUM_IO(Text::VerticalWrapMode);

}  // namespace engine
