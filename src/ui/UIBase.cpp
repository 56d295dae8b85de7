/*
 * Opens and closes a panel through two scales: the panel's own jumps between 0 and 1, while its
 * content grows or shrinks in a short tween. OnEnter and OnExit share animation_ and kill the
 * running tween before they start another. They also share heldTimeScale_, with which a stopsTime
 * panel freezes the world and later lets it go. Closing leaves the object active and merely scaled
 * to nothing.
 */
#include "src/ui/UIBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "src/core/UIEventListener.h"
#include "src/ui/UIManager.h"

namespace reef {

engine::Transform* UIBase::background() const {
    return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

engine::Transform* UIBase::content() const {
    engine::Transform* bg = background();
    return bg != nullptr && bg->childCount() > 0 ? bg->GetChild(0) : nullptr;
}

void UIBase::Awake() {
    if (!AutoPop) {
        return;
    }
    engine::Transform* bg = background();
    if (bg == nullptr) {
        engine::log::Warning("panel {} sets AutoPop but has no background (first child)", path());
        return;
    }
    UIEventListener::GET(bg->gameObject())->OnClick += UIEventProxy(this, &UIBase::OnBackgroundClick);
}

// The argument is not used, which is why PopByBackground can pass null.
void UIBase::OnBackgroundClick(engine::GameObject* /*background*/) {
    UIManager::Instance()->PopPanel(gameObject()->name());
    AutoPopEvent();
}

void UIBase::OnEnter() {
    animation_.Kill();
    // The second test keeps a repeated entry from saving the 0 set by the first one, which would
    // leave time stopped after the exit.
    if (stopsTime && heldTimeScale_ < 0) {
        heldTimeScale_ = world().time().timeScale;
        world().time().timeScale = 0;
    }
    transform()->SetLocalScale(glm::vec3(1.0f));
    engine::Transform* c = content();
    if (c == nullptr) {
        return;
    }
    c->SetLocalScale(glm::vec3(0.0f));
    animation_ = world()
                     .Service<engine::Tweens>()
                     .Scale(c, glm::vec3(1.0f), kAnimationSeconds)
                     .SetEase(engine::Ease::OutBack)
                     .SetTime(AnimationTime());
}

engine::TweenTime UIBase::AnimationTime() const {
    // A panel opened over a pause (the settings from the pause panel) would never grow in on
    // scaled time that stands still.
    const bool stopped = stopsTime || world().time().timeScale <= 0;
    return stopped ? engine::TweenTime::Unscaled : engine::TweenTime::Scaled;
}

void UIBase::ReleaseTime() {
    // A held scale of 0 counts too: a panel opened over a pause gives back 0, so that pause goes
    // on.
    if (heldTimeScale_ >= 0) {
        world().time().timeScale = heldTimeScale_;
        heldTimeScale_ = -1;
    }
}

void UIBase::OnExit() {
    // A close during the open animation must not be undone by the opening's end.
    animation_.Kill();
    // Time is given back at the start of the close, so the world already moves while the content
    // shrinks.
    ReleaseTime();
    engine::Transform* c = content();
    if (c == nullptr) {
        // With nothing to shrink, OnExitend runs inside this call instead of after the animation.
        transform()->SetLocalScale(glm::vec3(0.0f));
        OnExitend();
        return;
    }
    animation_ = world()
                     .Service<engine::Tweens>()
                     .Scale(c, glm::vec3(0.0f), kAnimationSeconds)
                     .SetEase(engine::Ease::InBack)
                     .SetTime(AnimationTime())
                     .OnComplete([this] {
                         transform()->SetLocalScale(glm::vec3(0.0f));
                         OnExitend();
                     });
}

}  // namespace reef
