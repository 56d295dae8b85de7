#pragma once
// The one walk over a canvas that drawing, touches and the keyboard and pad
// focus share: depth-first in child order, with the alpha, touch blocking and
// clip each object is under. Internal to engine/ui.

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace canvas_walk {

inline UiRect Intersect(const UiRect& a, const UiRect& b) {
    glm::vec2 lo = glm::max(a.min(), b.min());
    glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return UiRect::MinMax(lo, hi);
}

struct NodeState {
    float alpha = 1.0f;
    bool blocked = false;  // a canvas group above lets touches through
    bool clipped = false;
    UiRect clip;
};

// Applies the canvas groups of one object to the state it inherited.
inline NodeState Enter(GameObject* go, NodeState st) {
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->isActiveAndEnabled()) {
            continue;
        }
        if (g->ignoreParentGroups) {
            st.alpha = g->alpha;
            st.blocked = !g->blocksRaycasts;
        } else {
            st.alpha *= g->alpha;
            st.blocked = st.blocked || !g->blocksRaycasts;
        }
    }
    return st;
}

inline NodeState ApplyMask(GameObject* go, RectTransform* rt, NodeState st) {
    for (RectMask2D* m : go->GetComponents<RectMask2D>()) {
        if (!m->isActiveAndEnabled()) {
            continue;
        }
        UiRect r = rt->screenRect();
        st.clip = st.clipped ? Intersect(st.clip, r) : r;
        st.clipped = true;
        break;
    }
    return st;
}

inline bool HidesOwnGraphic(GameObject* go) {
    auto* m = go->GetComponent<engine::Mask>();
    return m != nullptr && m->isActiveAndEnabled() && !m->showMaskGraphic;
}

// Walks a canvas depth-first in child order (later siblings come later: they
// draw on top), the one walk that drawing and touches share. Inactive objects,
// objects without a rect and closed panels (shrunk to nothing) are left out
// with everything below them. `visit(go, rect, state, childState)` gets each
// object with the alpha, blocking and clip it is under (its own groups
// applied) and what its children inherit (its mask applied too), and says
// whether to go on below it.
template <typename Visit>
void WalkCanvas(Canvas& canvas, Visit&& visit) {
    std::vector<std::pair<GameObject*, NodeState>> stack{{canvas.gameObject(), NodeState{}}};
    while (!stack.empty()) {
        auto [go, parentState] = stack.back();
        stack.pop_back();
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        if (!go->activeInHierarchy() || rt == nullptr) {
            continue;
        }
        const glm::vec3 ls = rt->lossyScale();
        if (ls.x == 0 || ls.y == 0) {
            continue;
        }
        const NodeState st = Enter(go, parentState);
        const NodeState childState = ApplyMask(go, rt, st);
        if (!visit(go, *rt, st, childState)) {
            continue;
        }
        const auto& kids = go->transform()->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            stack.emplace_back((*it)->gameObject(), childState);
        }
    }
}

}  // namespace canvas_walk
}  // namespace engine
