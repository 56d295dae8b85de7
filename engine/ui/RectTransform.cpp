#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace engine {

RectTransform::RectTransform() = default;

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    // A rect's place in its parent is its anchors and anchored position: only
    // the depth comes from "position". A copy writes the fields in name order,
    // and the position it writes was measured against the original's parent,
    // so taking its x and y would move the copy by the difference between the
    // two parents' sizes.
    type.Property<glm::vec3>(
            "position", [](const RectTransform& t) { return t.localPosition(); },
            [](RectTransform& t, const glm::vec3& v) {
                const glm::vec3 local = t.localPosition();
                t.SetLocalPosition({local.x, local.y, v.z});
            })
        .Property<glm::quat>(
            "rotation", [](const RectTransform& t) { return t.localRotation(); },
            [](RectTransform& t, const glm::quat& q) { t.SetLocalRotation(q); })
        .Property<glm::vec3>(
            "scale", [](const RectTransform& t) { return t.localScale(); },
            [](RectTransform& t, const glm::vec3& v) { t.SetLocalScale(v); })
        .Property<glm::vec2>(
            "anchorMin", [](const RectTransform& t) { return t.anchorMin(); },
            [](RectTransform& t, const glm::vec2& v) { t.SetAnchorMin(v); })
        .Property<glm::vec2>(
            "anchorMax", [](const RectTransform& t) { return t.anchorMax(); },
            [](RectTransform& t, const glm::vec2& v) { t.SetAnchorMax(v); })
        .Property<glm::vec2>(
            "pivot", [](const RectTransform& t) { return t.pivot(); },
            [](RectTransform& t, const glm::vec2& v) { t.SetPivot(v); })
        .Property<glm::vec2>(
            "sizeDelta", [](const RectTransform& t) { return t.sizeDelta(); },
            [](RectTransform& t, const glm::vec2& v) { t.SetSizeDelta(v); })
        .Property<glm::vec2>(
            "anchoredPosition", [](const RectTransform& t) { return t.anchoredPosition(); },
            [](RectTransform& t, const glm::vec2& v) { t.SetAnchoredPosition(v); })
        // Offsets are another view of sizeDelta and anchoredPosition: read from
        // documents, never written back (the two fields above carry the value).
        .InputOnly<glm::vec2>("offsetMin", [](RectTransform& t, const glm::vec2& v) { t.SetOffsetMin(v); })
        .InputOnly<glm::vec2>("offsetMax", [](RectTransform& t, const glm::vec2& v) { t.SetOffsetMax(v); });
}

RectTransform* RectTransform::parentRect() const {
    return dynamic_cast<RectTransform*>(parent());
}

glm::vec2 RectTransform::size() const {
    glm::vec2 parentSize(0.0f);
    if (RectTransform* p = parentRect()) {
        parentSize = p->size();
    }
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

UiRect RectTransform::rect() const {
    glm::vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (p == nullptr) {
        return glm::vec2(0.0f);
    }
    // Where the pivot would sit with a zero anchored position, in the parent's
    // local space (origin at the parent's pivot).
    UiRect pr = p->rect();
    glm::vec2 anchorsMinPoint = pr.min() + pr.size() * anchorMin_;
    glm::vec2 anchorsMaxPoint = pr.min() + pr.size() * anchorMax_;
    return anchorsMinPoint + (anchorsMaxPoint - anchorsMinPoint) * pivot_;
}

void RectTransform::SyncPlacement() {
    glm::vec2 want = AnchorReference() + anchoredPosition_;
    glm::vec3 local = localPosition();
    written_ = want;
    if (local.x != want.x || local.y != want.y) {
        syncing_ = true;
        SetLocalPosition({want.x, want.y, local.z});
        syncing_ = false;
    }
}

void RectTransform::SyncTree() {
    SyncPlacement();
    for (Transform* child : children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(child)) {
            rt->SyncTree();
        }
    }
}

void RectTransform::OnPlacementChanged() {
    if (syncing_) {
        return;
    }
    glm::vec3 local = localPosition();
    glm::vec2 now(local.x, local.y);
    if (now != written_) {
        anchoredPosition_ += now - written_;
        written_ = now;
    }
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
    if (worldPositionStays) {
        // The pivot keeps its place: the anchored position is whatever now
        // leads there from the new parent's anchors (the move through the
        // plain transform measured it against the old ones).
        glm::vec3 local = localPosition();
        written_ = glm::vec2(local.x, local.y);
        anchoredPosition_ = written_ - AnchorReference();
    }
    SyncTree();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    anchorMin_ = v;
    SyncTree();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    anchorMax_ = v;
    SyncTree();
}
void RectTransform::SetPivot(glm::vec2 v) {
    pivot_ = v;
    SyncTree();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    anchoredPosition_ = v;
    SyncPlacement();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    sizeDelta_ = v;
    SyncTree();
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition_ - sizeDelta_ * pivot_;
}
glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}
void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
    SyncTree();
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    SyncTree();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 parentSize(0.0f);
    if (RectTransform* p = parentRect()) {
        parentSize = p->size();
    }
    glm::vec2 d = sizeDelta_;
    d[i] = value - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    glm::vec4 p = localToWorldMatrix() * glm::vec4(local, 0.0f, 1.0f);
    return {p.x, p.y};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    // The plane z = 0 of this rect: solve the 2D part of the matrix.
    const glm::mat4& m = localToWorldMatrix();
    glm::mat2 a{glm::vec2(m[0]), glm::vec2(m[1])};
    glm::vec2 t(m[3]);
    if (std::abs(glm::determinant(a)) < 1e-12f) {
        return glm::vec2(0.0f);  // scaled to nothing: no point maps back
    }
    return glm::inverse(a) * (screen - t);
}

void RectTransform::GetScreenCorners(glm::vec2 out[4]) const {
    UiRect r = rect();
    out[0] = LocalToScreen({r.x, r.y});
    out[1] = LocalToScreen({r.xMax(), r.y});
    out[2] = LocalToScreen({r.xMax(), r.yMax()});
    out[3] = LocalToScreen({r.x, r.yMax()});
}

UiRect RectTransform::screenRect() const {
    glm::vec2 c[4];
    GetScreenCorners(c);
    glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return UiRect::MinMax(lo, hi);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec3 s = lossyScale();
    if (s.x == 0 || s.y == 0) {
        return false;
    }
    return rect().Contains(ScreenToLocal(screen));
}

}  // namespace engine
