#include "src/ui/TipsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace reef {

namespace {
// Heights of the toast's centre above the bottom edge of the canvas (the template anchors it
// there): it starts just out of sight, rises 250 into view and drifts 50 higher as it fades.
// Measured from the edge rather than the centre, it shows on any canvas height.
constexpr float kHiddenY = -60.0f;
constexpr float kShownY = 190.0f;
constexpr float kFadeY = 240.0f;
}  // namespace

engine::RectTransform* TipsPanel::Rect() const {
    return dynamic_cast<engine::RectTransform*>(transform());
}

void TipsPanel::SetAlpha(float a) {
    for (engine::Graphic* g : gameObject()->GetComponentsInChildren<engine::Graphic>(true)) {
        if (dynamic_cast<engine::Image*>(g) != nullptr || dynamic_cast<engine::Text*>(g) != nullptr) {
            g->SetAlpha(a);
        }
    }
}

void TipsPanel::Start() {
    if (!placed_ && Rect() != nullptr) {
        Rect()->SetAnchoredPosition({0.0f, kHiddenY});
    }
    placed_ = true;
}

void TipsPanel::OnEnter() {
    // No grow-in: a toast slides instead.
    engine::RectTransform* rt = Rect();
    if (!placed_ && rt != nullptr) {
        rt->SetAnchoredPosition({0.0f, kHiddenY});
        placed_ = true;
    }
    if (tipsText.alive()) {
        tipsText->SetText(tipsStr);
    }
    alpha_ = 1.0f;
    SetAlpha(1.0f);
    transform()->SetLocalScale(glm::vec3(1.0f));
    // Over whatever panel opened since: a toast under a pop-up would never be read.
    transform()->SetAsLastSibling();
    fade_.Kill();
    sink_.Kill();
    if (rt == nullptr) {
        return;
    }
    if (tw.IsActive()) {
        tw.Restart();
        return;
    }
    auto& tweens = world().Service<engine::Tweens>();
    auto getY = [rt] { return rt->anchoredPosition().y; };
    auto setY = [rt](const float& y) { rt->SetAnchoredPosition({rt->anchoredPosition().x, y}); };
    tw = tweens.To<float>(getY, setY, kShownY, 1.0f, rt)
             .SetEase(engine::Ease::OutExpo)
             .SetTime(engine::TweenTime::Unscaled)
             .SetAutoKill(false)
             .OnComplete([this, rt, getY, setY] {
                 auto& t = world().Service<engine::Tweens>();
                 fade_ = t.To<float>([this] { return alpha_; },
                                     [this](const float& a) {
                                         alpha_ = a;
                                         SetAlpha(a);
                                     },
                                     0.0f, 0.5f, this)
                             .SetEase(engine::Ease::InExpo)
                             .SetTime(engine::TweenTime::Unscaled);
                 sink_ = t.To<float>(getY, setY, kFadeY, 0.5f, rt)
                             .SetEase(engine::Ease::InExpo)
                             .SetTime(engine::TweenTime::Unscaled)
                             .OnComplete([this] { transform()->SetLocalScale(glm::vec3(0.0f)); });
             });
}

void TipsPanel::OnExit() {
    transform()->SetLocalScale(glm::vec3(0.0f));
}

}  // namespace reef
