/*
 * Measures interface objects and arranges them in rows, columns or grids. The three Layout size
 * functions combine a child's LayoutElement with its content, and Preferred adds those up for a
 * whole group; since content may itself be a group, measuring recurses down the hierarchy.
 * SetLayout then writes anchors, size and position into each child, while ContentSizeFitter
 * applies the same measurements to its own rect.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// A disabled element counts as absent, so its sizes and its ignoreLayout flag both stop applying.
LayoutElement* ElementOf(RectTransform* rt) {
    auto* e = rt->gameObject()->GetComponent<LayoutElement>();
    return e != nullptr && e->isActiveAndEnabled() ? e : nullptr;
}

bool Ignored(RectTransform* rt) {
    LayoutElement* e = ElementOf(rt);
    return e != nullptr && e->ignoreLayout;
}

// Measuring and placing both take their children from here, which keeps them agreed on who takes
// part and in what order.
std::vector<RectTransform*> LayoutChildren(const Transform* parent) {
    std::vector<RectTransform*> out;
    for (Transform* child : parent->children()) {
        auto* rt = dynamic_cast<RectTransform*>(child);
        if (rt != nullptr && rt->gameObject()->activeInHierarchy() && !Ignored(rt)) {
            out.push_back(rt);
        }
    }
    return out;
}

// The first enabled source wins: a nested group, then text, then an image's sprite. An object with
// none of these measures 0.
float ContentPreferred(RectTransform* rt, int axis) {
    GameObject* go = rt->gameObject();
    if (auto* g = go->GetComponent<LayoutGroup>(); g != nullptr && g->isActiveAndEnabled()) {
        return g->Preferred(axis);
    }
    if (auto* t = go->GetComponent<Text>(); t != nullptr && t->isActiveAndEnabled()) {
        return axis == 0 ? t->preferredWidth() : t->preferredHeight();
    }
    if (auto* img = go->GetComponent<Image>();
        img != nullptr && img->isActiveAndEnabled() && !img->sprite.empty()) {
        if (const Sprite* s = go->world().Service<UiSystem>().sprites().Get(img->sprite)) {
            return s->size[axis];
        }
    }
    return 0;
}

}  // namespace

float LayoutMinSize(RectTransform* rt, int axis) {
    if (LayoutElement* e = ElementOf(rt)) {
        float v = axis == 0 ? e->minWidth : e->minHeight;
        if (v >= 0) {
            return v;
        }
    }
    return 0;
}

// An explicit preferred size replaces the content's, even when smaller, but the minimum still
// holds: content 80, preferred 50 and minimum 60 give 60.
float LayoutPreferredSize(RectTransform* rt, int axis) {
    float value = ContentPreferred(rt, axis);
    if (LayoutElement* e = ElementOf(rt)) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0) {
            value = v;
        }
    }
    return std::max(value, LayoutMinSize(rt, axis));
}

float LayoutFlexibleSize(RectTransform* rt, int axis) {
    if (LayoutElement* e = ElementOf(rt)) {
        float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0) {
            return v;
        }
    }
    return 0;
}

// Sizes add up along the main axis and the largest one counts across it. Children of 30 and 50
// with spacing 10 and padding 5 on both sides need 100 along the main axis.
float LayoutGroup::Preferred(int axis) const {
    auto children = LayoutChildren(transform());
    bool controls = axis == 0 ? childControlWidth : childControlHeight;
    float pad = axis == 0 ? padding.x + padding.y : padding.z + padding.w;
    float total = 0;
    for (RectTransform* c : children) {
        float s = controls ? LayoutPreferredSize(c, axis) : c->size()[axis];
        total = axis == mainAxis() ? total + s : std::max(total, s);
    }
    if (axis == mainAxis() && children.size() > 1) {
        total += spacing * static_cast<float>(children.size() - 1);
    }
    return total + pad;
}

void LayoutGroup::SetLayout() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (self == nullptr) {
        return;
    }
    auto children = LayoutChildren(transform());
    UiRect r = self->rect();
    const int main = mainAxis();
    const int cross = 1 - main;
    // Padding is ordered left, right, top, bottom.
    glm::vec2 inner(r.width - padding.x - padding.y, r.height - padding.z - padding.w);
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    // Main axis: preferred sizes, then the room left shared by flexible weights.
    std::vector<float> sizes(children.size());
    float used = 0;
    float flexTotal = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        sizes[i] = control[main] ? LayoutPreferredSize(children[i], main) : children[i]->size()[main];
        used += sizes[i];
        float flex = LayoutFlexibleSize(children[i], main);
        // Forced expansion gives every child a weight of at least 1; larger weights keep their
        // proportion.
        if (expand[main]) {
            flex = std::max(flex, 1.0f);
        }
        flexTotal += flex;
    }
    // The count is unsigned, so subtracting 1 from an empty list would wrap to a huge number.
    if (!children.empty()) {
        used += spacing * static_cast<float>(children.size() - 1);
    }
    float room = inner[main] - used;
    // With 200 inside, children of 50 and 70 and spacing 10, the room is 70; equal weights turn
    // the sizes into 85 and 105.
    if (control[main] && room > 0 && flexTotal > 0) {
        for (size_t i = 0; i < children.size(); ++i) {
            float flex = LayoutFlexibleSize(children[i], main);
            if (expand[main]) {
                flex = std::max(flex, 1.0f);
            }
            sizes[i] += room * flex / flexTotal;
        }
        used = inner[main];
        room = 0;
    } else if (control[main] && room < 0) {
        // Too little room: every child gives up the same share of what it has above its
        // minimum, so a long row still fits (down to the minimums).
        float shrinkable = 0;
        for (size_t i = 0; i < children.size(); ++i) {
            shrinkable += sizes[i] - std::min(sizes[i], LayoutMinSize(children[i], main));
        }
        if (shrinkable > 0) {
            // For sizes 80 and 60 with minimums 40 and 50 in a space of 100, room is -40 and
            // shrinkable 50, so the share is 0.8 and the sizes become 48 and 52. The cap at 1
            // stops any child going below its minimum.
            const float share = std::min(1.0f, -room / shrinkable);
            for (size_t i = 0; i < children.size(); ++i) {
                sizes[i] -= (sizes[i] - std::min(sizes[i], LayoutMinSize(children[i], main))) * share;
            }
            room = std::min(0.0f, room + shrinkable * share);
        }
    }
    // Leftover room moves the whole run by the alignment.
    float align[2] = {AnchorX(childAlignment), 1.0f - AnchorY(childAlignment)};
    // Room still negative here means even the minimums do not fit; the run then starts at the
    // leading edge and overflows at the far end.
    float cursor = std::max(0.0f, room) * align[main];
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        glm::vec2 size = c->size();
        size[main] = sizes[i];
        if (control[cross]) {
            size[cross] =
                expand[cross] ? inner[cross] : std::min(inner[cross], LayoutPreferredSize(c, cross));
        }
        float crossPos = (inner[cross] - size[cross]) * align[cross];
        // Offsets from the top-left of the inner area, x rightwards and y downwards.
        glm::vec2 fromTopLeft;
        fromTopLeft[main] = cursor;
        fromTopLeft[cross] = crossPos;
        // With both anchors on the parent's top-left corner, the size delta is the size itself and
        // the position is measured from that corner.
        c->SetAnchorMin({0, 1});
        c->SetAnchorMax({0, 1});
        c->SetSizeDelta(size);
        glm::vec2 p = c->pivot();
        // The position is that of the pivot, and y points up, hence the minus. With left padding
        // 10, cursor 20, width 40 and pivot 0.5, x is 50.
        c->SetAnchoredPosition(
            {padding.x + fromTopLeft.x + p.x * size.x, -(padding.z + fromTopLeft.y + (1.0f - p.y) * size.y)});
        cursor += sizes[i] + spacing;
    }
}

int GridLayoutGroup::Columns(float width, size_t cells) const {
    int columns = constraintCount;
    if (columns <= 0) {
        const float stride = cellSize.x + spacing;
        // The last column has no gap after it, so one spacing is added to the width: 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns, not 2.
        columns = stride > 0 ? static_cast<int>((width + spacing) / stride) : 1;
    }
    // Callers divide by the result, so it must be at least 1. Capping it at the cell count keeps
    // empty columns out of the block that gets aligned.
    columns = std::max(columns, 1);
    return cells > 0 ? std::min(columns, static_cast<int>(cells)) : columns;
}

float GridLayoutGroup::Preferred(int axis) const {
    const auto children = LayoutChildren(transform());
    auto* self = dynamic_cast<RectTransform*>(transform());
    // The column count comes from the rect's present width, so the preferred height depends on
    // that width too.
    const float width = self != nullptr ? self->rect().width - padding.x - padding.y : 0.0f;
    const int columns = Columns(width, children.size());
    // Rounds up so a partly filled row counts: 7 cells in 3 columns make 3 rows.
    const int rows = children.empty() ? 0 : static_cast<int>((children.size() + columns - 1) / columns);
    const int count = axis == 0 ? columns : rows;
    const float pad = axis == 0 ? padding.x + padding.y : padding.z + padding.w;
    return count > 0 ? pad + cellSize[axis] * count + spacing * (count - 1) : pad;
}

void GridLayoutGroup::SetLayout() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (self == nullptr) {
        return;
    }
    const auto children = LayoutChildren(transform());
    const UiRect r = self->rect();
    const glm::vec2 inner(r.width - padding.x - padding.y, r.height - padding.z - padding.w);
    const int columns = Columns(inner.x, children.size());
    const int rows = children.empty() ? 0 : static_cast<int>((children.size() + columns - 1) / columns);
    const glm::vec2 block(cellSize.x * columns + spacing * (columns - 1),
                          cellSize.y * rows + spacing * (rows - 1));
    const glm::vec2 align(AnchorX(childAlignment), 1.0f - AnchorY(childAlignment));
    // A block larger than the inner area starts at its top-left instead of shifting to a negative
    // offset.
    const glm::vec2 start = glm::max(inner - block, glm::vec2(0.0f)) * align;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        // Cells fill row by row: with 3 columns, index 4 lands in column 1, row 1.
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // Offsets from the top-left of the inner area, x rightwards and y downwards.
        const glm::vec2 fromTopLeft = start + glm::vec2(column, row) * (cellSize + glm::vec2(spacing));
        c->SetAnchorMin({0, 1});
        c->SetAnchorMax({0, 1});
        c->SetSizeDelta(cellSize);
        const glm::vec2 p = c->pivot();
        c->SetAnchoredPosition({padding.x + fromTopLeft.x + p.x * cellSize.x,
                                -(padding.z + fromTopLeft.y + (1.0f - p.y) * cellSize.y)});
    }
}

void ContentSizeFitter::SetLayout() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (self == nullptr) {
        return;
    }
    FitMode modes[2] = {horizontalFit, verticalFit};
    // Width is set before height is asked for, because a grid derives its rows from the width of
    // its rect.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) {
            continue;
        }
        // The minimum comes only from a LayoutElement, so MinSize without one asks for 0.
        float want =
            modes[axis] == FitMode::MinSize ? LayoutMinSize(self, axis) : LayoutPreferredSize(self, axis);
        self->SetSizeWithCurrentAnchors(
            axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, want);
    }
}

}  // namespace engine
