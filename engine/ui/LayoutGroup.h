#pragma once
// Simple automatic layout: a horizontal or vertical group places its children
// in a row or a column (preferred sizes from LayoutElement or text), a grid in
// rows of equal cells, and a content-size fitter sizes a rect to its content (a
// scroll view's content).

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class LayoutGroup : public Component {
public:
    glm::vec4 padding{0, 0, 0, 0};  // left, right, top, bottom
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    virtual ~LayoutGroup() = default;
    // Places the children; the interface system runs it in its layout pass.
    virtual void SetLayout();
    // The size the group would like along an axis (0 x, 1 y).
    virtual float Preferred(int axis) const;

    template <typename T>
    static void ReflectGroup(TypeBuilder<T>& t) {
        t.Field("padding", &LayoutGroup::padding)
            .Field("spacing", &LayoutGroup::spacing)
            .Field("childAlignment", &LayoutGroup::childAlignment)
            .Field("childControlWidth", &LayoutGroup::childControlWidth)
            .Field("childControlHeight", &LayoutGroup::childControlHeight)
            .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
            .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
    }

protected:
    virtual int mainAxis() const = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    static void Reflect(TypeBuilder<HorizontalLayoutGroup>& t) { ReflectGroup(t); }

protected:
    int mainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    static void Reflect(TypeBuilder<VerticalLayoutGroup>& t) { ReflectGroup(t); }

protected:
    int mainAxis() const override { return 1; }
};

// Equal cells in rows, left to right and then downwards, `spacing` apart both ways; the
// block of cells sits in the rect by `childAlignment`. `constraintCount` fixes the number
// of columns; 0 fits as many as the width holds.
class GridLayoutGroup : public LayoutGroup {
public:
    glm::vec2 cellSize{100, 100};
    int constraintCount = 0;

    void SetLayout() override;
    float Preferred(int axis) const override;

    static void Reflect(TypeBuilder<GridLayoutGroup>& t) {
        ReflectGroup(t);
        t.Field("cellSize", &GridLayoutGroup::cellSize)
            .Field("constraintCount", &GridLayoutGroup::constraintCount);
    }

protected:
    int mainAxis() const override { return 0; }

private:
    int Columns(float width, size_t cells) const;
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();

    static void Reflect(TypeBuilder<ContentSizeFitter>& t) {
        t.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
            .Field("verticalFit", &ContentSizeFitter::verticalFit);
    }
};

template <>
struct EnumNames<ContentSizeFitter::FitMode> {
    static constexpr std::array<std::pair<const char*, ContentSizeFitter::FitMode>, 3> names{{
        {"unconstrained", ContentSizeFitter::FitMode::Unconstrained},
        {"minSize", ContentSizeFitter::FitMode::MinSize},
        {"preferredSize", ContentSizeFitter::FitMode::PreferredSize},
    }};
};
REEF_UI_NAMED_ENUM_IO(ContentSizeFitter::FitMode);

// Sizes of a rect as layout sees them (axis 0 x, 1 y).
float LayoutMinSize(RectTransform* rt, int axis);
float LayoutPreferredSize(RectTransform* rt, int axis);
float LayoutFlexibleSize(RectTransform* rt, int axis);

}  // namespace engine
