#pragma once
// Base of every panel: the life cycle the panel stack drives (enter, pause,
// resume, exit) and the open/close animation of the panel's content. A
// template's first child is its background; the background's first child is
// the content that grows in and shrinks out.

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"

namespace reef {

class UIBase : public engine::Component {
public:
    // Seconds of scaled time the content takes to grow in or shrink out.
    static constexpr float kAnimationSeconds = 0.2f;

    // Set in the template: a tap on the background closes the panel.
    bool AutoPop = false;
    // Set in the template: nothing moves behind the panel while it is open (a pause, a
    // question). The time scale is 0 from entry to exit and then what it was; the panel's own
    // animations run on real time (as every panel's do while the time stands still).
    bool stopsTime = false;
    // Set in the template: where the keyboard's and the pad's focus goes first on this panel.
    engine::Ref<engine::GameObject> defaultFocus;
    // Where the focus was when another panel covered this one, for when it comes back.
    engine::Ref<engine::GameObject> savedFocus;
    // A panel that reads the arrows and the pad itself (the battle screen steers the gun with
    // them) keeps the focus out.
    virtual bool SteersKeysItself() const { return false; }

    // At creation: hooks the background tap when AutoPop is set. Derived panels call it.
    void Awake() override;
    // A panel that goes while it stops time gives the time back.
    void OnDestroy() override { ReleaseTime(); }

    virtual void OnEnter();
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnExit();
    // After the close animation, once the panel has shrunk to nothing.
    virtual void OnExitend() {}
    // After a background tap popped the panel.
    virtual void AutoPopEvent() {}
    // Closes the panel as a background tap does (the Esc key on a panel that allows it).
    void PopByBackground() { OnBackgroundClick(nullptr); }

    // The background (first child) and the animated content (its first child); null when absent.
    engine::Transform* background() const;
    engine::Transform* content() const;
    // Whether the open or close animation is running.
    bool animating() const { return animation_.IsPlaying(); }

    static void Reflect(engine::TypeBuilder<UIBase>& t) {
        t.Field("AutoPop", &UIBase::AutoPop)
            .Field("stopsTime", &UIBase::stopsTime)
            .Field("defaultFocus", &UIBase::defaultFocus);
    }

protected:
    engine::TweenTime AnimationTime() const;
    // Gives back the time scale a stopsTime panel held; does nothing when it holds none.
    void ReleaseTime();

private:
    void OnBackgroundClick(engine::GameObject* background);

    // The running open or close animation; a new one replaces it, so a panel
    // closed while it opens (or opened while it closes) ends where it was last sent.
    engine::Tween animation_;
    // The time scale a stopsTime panel found at entry; negative while it holds none.
    double heldTimeScale_ = -1;
};

}  // namespace reef
