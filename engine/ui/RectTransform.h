#pragma once
// The placement of an interface element: a rectangle anchored to its parent's
// rectangle. Its local position follows from the anchors and the anchored
// position; the world matrix then maps it to screen pixels (y up).

#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace engine {

// An axis-aligned rectangle; x, y is the lower-left corner.
struct UiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 size() const { return {width, height}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    bool Overlaps(const UiRect& o) const {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    static UiRect MinMax(glm::vec2 lo, glm::vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
};

class RectTransform : public Transform {
public:
    RectTransform();

    glm::vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 v);
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 v);
    // The pivot's offset from the anchor reference point, in parent units.
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 v);
    // The size beyond the anchors' span (the whole size when the anchors meet).
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 v);
    // Lower-left and upper-right corners relative to their anchors.
    glm::vec2 offsetMin() const;
    void SetOffsetMin(glm::vec2 v);
    glm::vec2 offsetMax() const;
    void SetOffsetMax(glm::vec2 v);
    enum class Axis { Horizontal, Vertical };
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local units with the pivot at the origin.
    UiRect rect() const;
    glm::vec2 size() const;
    // Corners in screen pixels after rotation and scale: bottom-left, bottom-right, top-right, top-left.
    void GetScreenCorners(glm::vec2 out[4]) const;
    // Bounds of the corners in screen pixels.
    UiRect screenRect() const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // The parent's rect transform, or null at the top of an interface tree.
    RectTransform* parentRect() const;

    // Brings the local position back in line with anchors and parent size; the
    // layout pass calls it after sizes change.
    void SyncPlacement();

    static void Reflect(TypeBuilder<RectTransform>& type);

protected:
    void OnPlacementChanged() override;
    // A rect built as a root or under a zero-size parent is laid out again
    // against its new parent, and so is everything below it.
    void OnParentChanged(bool worldPositionStays) override;

private:
    glm::vec2 AnchorReference() const;
    void SyncTree();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    // The local x, y last written from the anchored position: a different value
    // means someone moved the transform directly, and the anchored position follows.
    glm::vec2 written_{0.0f};
    bool syncing_ = false;
};

}  // namespace engine
