// The battle screen in the palette the player picked: the danger frame's edges and tint,
// and the goal marks on the score bar (dark ahead, light and larger once reached in the
// colour-blind-safe palette).

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AccessOptions.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/Palette.h"

namespace reef {

namespace {

void Colour(engine::Transform* node, const glm::vec4& colour) {
    if (auto* image = node != nullptr ? node->gameObject()->GetComponent<engine::Image>() : nullptr) {
        image->color = colour;
    }
}

}  // namespace

void BattlePanel::ShowPalette() {
    engine::World& w = world();
    const bool safe = access_options::ColourSafe(w);
    if (colourSafeShown_ == safe) {
        return;
    }
    colourSafeShown_ = safe;
    if (engine::Image* frame = waring.get()) {
        frame->color = palette::DangerTint(w);
        if (frameEdges_.empty()) {
            for (engine::Transform* edge : frame->transform()->children()) {
                if (auto* rt = dynamic_cast<engine::RectTransform*>(edge)) {
                    frameEdges_.emplace_back(rt, rt->sizeDelta());
                }
            }
        }
        const float thickness = palette::DangerFrameThickness(w);
        for (const auto& [edge, size] : frameEdges_) {
            if (engine::RectTransform* rt = edge.get()) {
                // Each edge grows inwards across the screen; its length stretches with the screen.
                rt->SetSizeDelta(size * thickness);
                Colour(rt, palette::DangerFrame(w));
            }
        }
    }
    for (const auto& mark : list_Goal) {
        engine::Transform* m = mark.get();
        if (m == nullptr) {
            continue;
        }
        Colour(m->Find("Image"), palette::StarMark(w, false));
        if (engine::Transform* star = m->Find("Star")) {
            Colour(star, palette::StarMark(w, true));
            const float size = palette::ReachedStarSize(w);
            star->SetLocalScale(glm::vec3(size, size, 1.0f));
        }
    }
}

}  // namespace reef
